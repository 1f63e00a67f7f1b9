#pragma once
// The settings file's text: the values of its [General] section read as Qt's INI reader read them
// (the earlier versions of the program wrote the file through it), and integer values set in it
// with every other byte left where it was: comments, blank lines, other sections, unknown keys.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mr {

// Every value of [General] (and of the lines before any section, which are in it too), each as
// text: quotes and C escapes decoded, blanks around it dropped unless quoted, the items of a list
// (unquoted commas) joined by plain commas. A name given twice has its last value. Lines that are
// not understood are passed over; nothing is ever refused.
std::map<std::string, std::string, std::less<>> readGeneralValues(std::string_view text);

// The text with each name set to its integer: the line that gives the name its value now is
// rewritten as "Name=123", other lines of [General] with that name are dropped, and a name not yet
// there is added to [General] (made at the top when the text has none). Names are plain
// ([A-Za-z0-9_.-], not empty); others are left out.
std::string withIntegers(std::string_view text,
                         const std::vector<std::pair<std::string, int>>& values);

// A name the file can hold without escapes, as every name of the program is.
bool isPlainSettingName(std::string_view name);

}  // namespace mr
