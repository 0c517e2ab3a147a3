// A test of files in a fresh folder of its own, with the small reads and writes they share.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/vorn-files-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string path(const std::string &name) const { return dir + "/" + name; }
    void put(const std::string &name, const std::string &data) const
    {
        std::ofstream(path(name), std::ios::binary) << data;
    }
    std::string get(const std::string &name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream data;
        data << in.rdbuf();
        return data.str();
    }

    std::string dir;
};
