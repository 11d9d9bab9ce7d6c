// Everything one run of the interactive program works on.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "screens/line_review.h"
#include "toolkit/screen_config.h"
#include "vocab/vocabulary.h"

struct Session {
    Toolkit tk;
    Vocabulary vocab;
    PoemRun poem;
    // Set when the program ended because a word file failed to open.
    bool word_files_failed = false;
};

// A session on a platform; nothing is started yet.
void session_init(Session& session, Platform& platform);
