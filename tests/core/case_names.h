#pragma once
// GoogleTest names for the cases of a table, made from their readable descriptions: the letters
// and digits alone, which is all a test name may hold.

#include <cctype>
#include <string>
#include <string_view>

namespace mr::test {

inline std::string caseName(std::string_view description) {
    std::string name;
    for (const char c : description) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        }
    }
    return name;
}

}  // namespace mr::test
