// The page's words of a proposition's meaning and of its truth table.
#include "words/page_words.h"

// The words that vorn-render prints too (the kind, the first rows, the values, the comparison's
// answers) are words.h's, which the module adds to these.
const PageWord PAGE_WORDS[] = {
    // A first row's button gives its values to the tree.
    {"applyValuation", "Dat atomom v strome hodnoty %s"},
    {"noMeaningMemory", "Na vyznam vyroku nie je v prehliadaci dost pamate."},

    // The atoms' switches beside the tree, and the values in the tree of nodes.
    {"valuesTitle", "Hodnoty atomov"},
    {"valuesHelp", "Kliknutie na atom tu alebo na jeho list v strome meni jeho hodnotu: "
                   "?, 1, 0."},
    {"atomValue", "%s: hodnota %s"},
    {"unknownValue", "neznama"},
    {"valuesClear", "Vsetky nezname"},
    {"nodeValue", "hodnota %s"},
    {"linkValuesIgnored", "Z odkazu sa nepouzili hodnoty %s: vyrok taky atom nema, hodnota nie "
                          "je 0 ani 1, alebo atom uz hodnotu dostal."},
    {"moreValues", "%s a %d dalsie"},

    // The comparison with a second proposition.
    {"compareLabel", "Porovnat s:"},
    {"compareHint", "Napiste druhy vyrok: Vorn povie, ci su ekvivalentne, a ak nie su, kde sa "
                    "lisia a ktory z ktoreho vyplyva."},

    // The truth table.
    {"tableTitle", "Pravdivostna tabulka"},
    {"tableOrder", "Poradie"},
    {"orderTrueFirst", "najprv 1, ako v ucebniciach"},
    {"orderFalseFirst", "najprv 0, ako pri pocitani"},
    {"tableColumns", "Stlpce"},
    {"columnsAll", "vsetky podformuly"},
    {"columnsAtoms", "atomy a vyrok"},
    {"tableRows", "Riadky"},
    {"rowsAll", "vsetky"},
    {"rowsTrue", "s hodnotou 1"},
    {"rowsFalse", "s hodnotou 0"},
    {"tableDownload", "Stiahnut tabulku:"},
    {"tableFileName", "%s-tabulka"},
    {"tableHelp", "Kliknutie na riadok da atomom v strome jeho hodnoty."},
    {"tableTooLarge", "Tabulku stranka ukaze pre najviac %d atomov; tento vyrok ich ma %d."},
    {"tableEmpty", "Tu bude pravdivostna tabulka platneho vyroku."},
    {"tableNoRows", "Ziadny riadok tabulky nema taku hodnotu vyroku."},
    {"tableNoMemory", "Na pravdivostnu tabulku nie je v prehliadaci dost pamate."},
    {"limitAtoms", "%s: najviac %d atomov, vyrok ich ma %d."},
    {"limitColumns", "%s: najviac %d stlpcov, tabulka ich ma %d."},
    {"limitHeadings", "%s: hlavicky najviac %d znakov, tabulka ich ma %d."},
};

const int PAGE_WORD_COUNT = sizeof PAGE_WORDS / sizeof PAGE_WORDS[0];
