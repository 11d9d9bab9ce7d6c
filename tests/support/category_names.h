// A category's display name, as a fresh vocabulary names it: for the tests'
// messages. Header only.
#pragma once

#include <memory>
#include <string>

#include "vocab/vocabulary.h"

inline std::string category_display_name(CategoryId id) {
    const auto vocab = std::make_unique<Vocabulary>();
    vocabulary_init(*vocab);
    return std::string(category(*vocab, id).name.view());
}
