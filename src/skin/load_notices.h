#pragma once
// What a load of the skin tells beyond the messages it shows: a Config.ini cut at the
// read limit or not text, and the pictures past the budget. A check hears them as findings; the
// program says each once on stderr in a run, however often the skin is loaded again.

#include "skin/ini_file.h"
#include "skin/skin_loader.h"

namespace mr {

// What reading the file found that the program reads past: a check reports it; the program
// says once that a file was cut short, and reads what was not text as it always has.
void noteReading(const IniFile& ini, const SkinRequest& request);

// The pictures past the budget, in one message: a check hears each picture and says it once for
// all its loads; the program says it once.
void tellOverBudget(const SkinOutcome& out, const SkinRequest& request);

}  // namespace mr
