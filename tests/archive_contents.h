// A datafile's contents as the packfile layer hands them out, for the archive tests.
#pragma once

#include <allegro.h>

#include <vector>

inline std::vector<unsigned char> archive_contents(const char *path, const char *password)
{
    packfile_password(password);
    PACKFILE *f = pack_fopen(path, F_READ_PACKED);
    std::vector<unsigned char> bytes;
    if (f != nullptr) {
        int c;
        while ((c = pack_getc(f)) != EOF)
            bytes.push_back(static_cast<unsigned char>(c));
        pack_fclose(f);
    }
    packfile_password(nullptr);
    return bytes;
}
