// The archive's objects by index, as the types their kinds give.
#include "resources/archive.h"

FONT *archive_font(const DATAFILE *archive, int index)
{
    return static_cast<FONT *>(archive[index].dat);
}

BITMAP *archive_bitmap(const DATAFILE *archive, int index)
{
    return static_cast<BITMAP *>(archive[index].dat);
}
