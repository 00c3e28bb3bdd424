// files_internal.h - what the POSIX and the Windows file services share: the
// names of ReplaceFile's temporaries. Not included outside platform/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

// Random characters at the end of a temporary's name.
constexpr size_t ReplaceTempRandomLength = 6;

// The start of every temporary of the file called name (".save-HASH-"), and
// of those the older scheme gave it ("NAME.saving-").
std::string ReplaceTempStem(const std::string& name);
std::string OldReplaceTempStem(const std::string& name);
// True when entry is a temporary of a save of name, of either scheme.
bool IsReplaceTempOf(const std::string& entry, const std::string& name);
// A fresh temporary name for name; seed varies between processes and runs.
std::string NewReplaceTempName(const std::string& name, uint64_t seed);
