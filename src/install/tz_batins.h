// TZBATINS: inserts the lines that run the clock-resetting utility into a DOS batch file right
// after its first line, keeping the old file as a ".DAY" backup. BACKSCAN finds where a run of
// trailing blanks begins.
#pragma once

#include <cstdint>
#include <span>

#include "install/batch_record.h"
#include "platform/files.h"

namespace install {

constexpr int kTooLarge = 86;
constexpr int kBackupExists = 44;
// The batch file changed (another program wrote it) between its reading and its replacing.
constexpr int kChanged = 87;
constexpr std::uint32_t kLargestBatchFile = 32'767;

// Returns 0 when the file was edited; the message in the record says what happened.
int TZBATINS(platform::Files& files, BatchRecord& record);

// From a 1-based position towards the start, over blanks and NULs: the position ends on the
// first of the trailing run, or stays when the byte there is neither; at 1 it stops.
void BACKSCAN(std::int16_t& position, std::span<const std::uint8_t> text);

}  // namespace install
