#pragma once

// RapidJSON as the archive code uses it, configured in one place so every file that includes
// it sees the same definitions. Its 16-byte (SSE2/NEON) string scanning stays off: in 1.1 it
// lets the control characters 0x1A to 0x1F through unescaped when writing (a terminal's
// colour codes start with ESC) and lets them in or not when reading depending on where they
// fall, so the app could write a file it then refuses to read; and its aligned loads read
// past the end of the text.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
