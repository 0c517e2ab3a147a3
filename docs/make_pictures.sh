#!/bin/sh
# Makes the README's small picture of each format that vorn-render writes: the tree of one
# proposition written in every format by BUILD_DIR/vorn-render, each seen through a reader of its
# own (ImageMagick for BMP and PNG, rsvg-convert for SVG, pdftoppm for PDF, Graphviz's dot for
# DOT, pdflatex and pdftoppm for TikZ) and saved as a PNG in OUT_DIR: the documents' fitted
# pages, and the left part of the BMP's, the screen's paper, where this tree lies (its rule runs
# across the whole picture), each with the blank paper around the drawing trimmed off and no
# time stamps, so that the same build makes the same files.
# Usage: docs/make_pictures.sh BUILD_DIR OUT_DIR
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR OUT_DIR" >&2
    exit 2
fi
render=$1/vorn-render
out=$2
proposition='alfa & (b | !gama)'

work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT

for format in bmp svg pdf png dot tex; do
    "$render" -o "$work/tree.$format" "$proposition" >/dev/null
done
rsvg-convert -o "$work/svg.png" "$work/tree.svg"
pdftoppm -r 72 -png -singlefile "$work/tree.pdf" "$work/pdf"
dot -Tpng -o "$work/dot.png" "$work/tree.dot"
(cd "$work" && pdflatex -interaction=nonstopmode -halt-on-error tree.tex >/dev/null)
# A picture pixel is 3/4 of a big point: at 96 dpi, one pixel again.
pdftoppm -r 96 -png -singlefile "$work/tree.pdf" "$work/tex"

# preview FILE NAME [CROP]: FILE cut to CROP (ImageMagick's geometry) and trimmed, a margin of
# white around it, the metadata (dates, titles) stripped.
preview() {
    convert "$1" -crop "${3:-100%x100%+0+0}" +repage -trim +repage -bordercolor white \
        -border 8 -strip "$out/$2"
}
tree_part=320x400+0+0
preview "$work/tree.bmp" format-bmp.png $tree_part
preview "$work/svg.png" format-svg.png $tree_part
preview "$work/pdf.png" format-pdf.png $tree_part
preview "$work/tree.png" format-png.png $tree_part
preview "$work/dot.png" format-dot.png
preview "$work/tex.png" format-tex.png $tree_part
echo "docs: the pictures of $proposition written to $out"
