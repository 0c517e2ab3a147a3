// A test with a fresh folder of its own under /tmp, removed after it, and the small reads and
// writes of files that the file, picture and command-line tests share.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A fresh folder under /tmp, "" when none can be made; remove_folder removes it and all in it.
inline std::string make_folder()
{
    char name[] = "/tmp/vorn-test-XXXXXX";
    return mkdtemp(name) != nullptr ? name : "";
}

inline void remove_folder(const std::string &dir)
{
    if (!dir.empty())
        system(("rm -rf '" + dir + "'").c_str());
}

inline std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    return data.str();
}

inline void write_file(const std::string &path, const std::string &data)
{
    std::ofstream(path, std::ios::binary) << data;
}

// Whether path names anything, a link to nothing too.
inline bool file_exists(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The names in dir, "." and ".." left out, sorted.
inline std::vector<std::string> folder_entries(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Base's test, in a fresh folder of its own (dir_) that is made before it and removed after it.
template <typename Base = ::testing::Test>
class InScratchFolder : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        dir_ = make_folder();
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override
    {
        remove_folder(dir_);
        Base::TearDown();
    }

    // The path of name in the test's folder, and its contents written and read.
    std::string path(const std::string &name) const { return dir_ + "/" + name; }
    void put(const std::string &name, const std::string &data) const
    {
        write_file(path(name), data);
    }
    std::string get(const std::string &name) const { return read_file(path(name)); }

    std::string dir_;
};
