// An owned C stream: closed when its owner goes.
#pragma once

#include <cstdio>
#include <memory>

struct CFileCloser {
    void operator()(std::FILE* stream) const {
        if (stream != nullptr) std::fclose(stream);
    }
};
using CFile = std::unique_ptr<std::FILE, CFileCloser>;
