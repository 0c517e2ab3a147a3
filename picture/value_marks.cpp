// Each known value as a digit in a small frame right of its node's box, centred on the box's
// rows; made from the boxes as they stand, so the bitmap picture and the documents' wider boxes
// each get their marks from the one rule here.
#include "picture/value_marks.h"

#include "picture/document_font.h"
#include "words/words.h"

static const char *digit_of(TruthValue value)
{
    return value == VALUE_TRUE ? PICTURE_TRUE_DIGIT : PICTURE_FALSE_DIGIT;
}

std::string header_value_suffix(const TreePicture &picture)
{
    if (picture.values.empty() || picture.values[0] == VALUE_UNKNOWN)
        return std::string();
    return std::string(PICTURE_VALUE_SEPARATOR) + digit_of(picture.values[0]);
}

// The digit's token, centred in the frame by its cell: the text font's cell centres a label in
// its box the same way.
static PictureText digit_token(const TextMeasure *measure, const PictureRect &frame,
                               const char *digit)
{
    PictureText token{};
    token.font = FONT_TEXT;
    for (int n = 0; digit[n] != '\0' && n < TOKEN_TEXT_SIZE - 1; ++n)
        token.text[n] = token.unicode[n] = digit[n];
    if (measure == nullptr) {
        token.x = frame.left;
        token.y = frame.top;
        return token;
    }
    token.w = measure->width(measure->fonts, FONT_TEXT, token.text);
    token.h = measure->height(measure->fonts, FONT_TEXT);
    // Halves dropped toward the frame's top left, as a label's centring drops them.
    token.x = frame.left + (MARK_WIDTH - token.w) / 2;
    token.y = frame.top + (MARK_HEIGHT - token.h) / 2;
    return token;
}

void place_value_marks(TreePicture &picture, const TextMeasure *measure)
{
    picture.marks.clear();
    if (picture.values.empty())
        return;
    for (size_t k = 0; k < picture.nodes.size(); ++k) {
        const PictureNode &node = picture.nodes[k];
        if (node.kind == NODE_NONE || static_cast<size_t>(node.index) >= picture.values.size())
            continue;
        const TruthValue value = picture.values[static_cast<size_t>(node.index)];
        if (value != VALUE_TRUE && value != VALUE_FALSE)
            continue;
        const PictureRect &box = picture.boxes[static_cast<size_t>(node.box)];
        PictureMark mark{};
        mark.node = static_cast<int>(k);
        mark.value = value;
        // The box's rows are top .. bottom; the frame is centred on their middle.
        const int left = box.right + 1 + MARK_GAP;
        const int top = (box.top + box.bottom + 1) / 2 - MARK_HEIGHT / 2;
        mark.frame = {left, top, left + MARK_WIDTH - 1, top + MARK_HEIGHT - 1};
        mark.digit = digit_token(measure, mark.frame, digit_of(value));
        // The outline through pixel centres runs from left + 0.5 to right + 0.5.
        mark.centre_x = left + MARK_WIDTH / 2;
        mark.centre_y = top + MARK_HEIGHT / 2;
        const TextExtent e = document_text_extent(mark.digit.unicode, TEXT_EM_PIXELS);
        mark.digit_anchor = mark.centre_x + e.advance / 2 - (e.left + e.right) / 2;
        picture.marks.push_back(mark);
    }
}
