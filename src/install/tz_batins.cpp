#include "install/tz_batins.h"

#include <algorithm>
#include <string>
#include <vector>

#include "install/fit_message.h"

namespace install {
namespace {

// The batch file's name up to its first "." (all of it when it has none), then an extension.
std::string withExtension(const BatchRecord& record, std::string_view extension) {
    std::string name(record.bytes.begin(), record.bytes.begin() + BatchRecord::kNameLength);
    const auto dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    return (name + std::string(extension)).substr(0, 79);
}

std::vector<std::uint8_t> insertedLines(const BatchRecord& record) {
    const std::string lines[] = {
        "set tz=Standard",
        record.text(BatchRecord::kStatementAt, BatchRecord::kStatementLength),
        "if errorlevel 1 set tz=Daylight",
        "REM " + record.text(BatchRecord::kPromptAt, BatchRecord::kPromptLength),
        "rem If you like the PROMPT in the DEMO, then remove the \"REM \" in the above line.",
    };
    std::vector<std::uint8_t> out;
    for (const auto& line : lines) {
        out.insert(out.end(), line.begin(), line.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

// Where the first line ends: its length and the length of its line end. The first CR LF wherever
// it lies; in a file with no CR LF the first LF; in a file with no line end, the whole file.
std::pair<std::size_t, std::size_t> firstLine(const std::vector<std::uint8_t>& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') return {i, 2};
    const auto lf = std::find(text.begin(), text.end(), '\n');
    if (lf != text.end()) return {static_cast<std::size_t>(lf - text.begin()), 1};
    return {text.size(), 0};
}

// The edit is written only over the very bytes it was made from.
constexpr int kChangedSince = -1;
class StillAsRead : public platform::FileChange {
  public:
    StillAsRead(const std::vector<std::uint8_t>& read, const std::vector<std::uint8_t>& edited)
        : read_(read), edited_(edited) {}
    int change(const platform::ReadResult& now, std::vector<std::uint8_t>& replacement) override {
        if (now.error != 0 || now.bytes != read_) return kChangedSince;
        replacement = edited_;
        return 0;
    }

  private:
    const std::vector<std::uint8_t>& read_;
    const std::vector<std::uint8_t>& edited_;
};

}  // namespace

std::string BatchRecord::text(std::size_t at, std::size_t length) const {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    const auto end = std::find(begin, begin + static_cast<std::ptrdiff_t>(length), 0xFF);
    return std::string(begin, end);
}

void BatchRecord::setMessage(std::string_view text) {
    auto m = message();
    std::fill(m.begin(), m.end(), ' ');
    std::copy_n(text.begin(), std::min(text.size(), m.size()), m.begin());
}

void BACKSCAN(std::int16_t& position, std::span<const std::uint8_t> text) {
    for (std::int16_t at = position; at >= 1 && static_cast<std::size_t>(at) <= text.size(); --at) {
        const std::uint8_t b = text[static_cast<std::size_t>(at - 1)];
        if (b != ' ' && b != 0) return;
        position = at;
        if (at == 1) return;
    }
}

int TZBATINS(platform::Files& files, BatchRecord& record) {
    record.setMessage("");
    const std::string batch = withExtension(record, ".BAT");
    // A save of it cut short (in DOS, where a save takes several steps) is finished first.
    files.settleSave(batch);
    const platform::FileInfo found = files.findFile(batch);
    if (found.error != 0) {
        record.setMessage(batch + " Cannot be Found, Please Verify File Name.");
        return found.error;
    }
    if (found.size > kLargestBatchFile) {
        record.setMessage(batch + " is too large to edit, please add manually.");
        return kTooLarge;
    }
    // The file is read once: the backup and the edit are both made from these bytes.
    const platform::ReadResult old = files.read(batch, kLargestBatchFile + 1);
    if (old.error != 0 || old.bytes.size() > kLargestBatchFile) {
        record.setMessage(fitMessage("", batch, " cannot be read; it is unchanged."));
        return old.error != 0 ? old.error : kTooLarge;
    }
    const std::string backup = withExtension(record, ".DAY");
    const std::string done = "(" + batch + " Has Been Backed-Up to " + backup + ")";
    // The new file takes the old one's name as the disk spells it (autoexec.bat stays lower case).
    const std::string original = files.existingName(batch);
    const auto lines = insertedLines(record);
    // The backup is the guard against editing a file twice: once it exists, it is not made again.
    // It is a copy of its own, so the batch file stays in place, whole, until the new one
    // replaces it in one step: a crash at any moment leaves the old file or the new one.
    bool madeBackup = true;
    if (const int error = files.backUp(batch, backup).error; error != 0) {
        // Whether the backup is there is asked, not read from the error: DOS answers 5 (access
        // denied) for a name that exists as for a folder it may not write.
        std::uint16_t attributes = 0;
        if (error != platform::dos_error::kFileExists &&
            files.attributes(backup, attributes).error != 0) {
            record.setMessage(fitMessage(
                "", backup, " cannot be made (read-only folder?); the file is unchanged."));
            return error;
        }
        // An edit cut short leaves the backup beside a batch file just like it, without the
        // lines: that edit is finished now. Any other backup means the file was done before.
        const platform::ReadResult kept = files.read(backup, kLargestBatchFile + 1);
        const bool interrupted = kept.error == 0 && kept.bytes == old.bytes &&
                                 std::search(old.bytes.begin(), old.bytes.end(), lines.begin(),
                                             lines.end()) == old.bytes.end();
        if (!interrupted) {
            record.setMessage(backup +
                              " Already Exists, You've Probably Done This File Previously.");
            return kBackupExists;
        }
        madeBackup = false;
    }
    // A file that another program changed between the read and the backup is left to it.
    const auto undo = [&] {
        if (madeBackup) files.remove(backup);  // the file was not edited: it may be again
    };
    const platform::ReadResult copied = files.read(backup, kLargestBatchFile + 1);
    if (copied.error != 0 || copied.bytes != old.bytes) {
        undo();
        record.setMessage(fitMessage("", batch, " changed while it was edited; it is unchanged."));
        return copied.error != 0 ? copied.error : kChanged;
    }
    // The old first line, CR LF, the inserted lines, then the rest of the old file byte for byte.
    const auto [length, ending] = firstLine(old.bytes);
    std::vector<std::uint8_t> text(old.bytes.begin(),
                                   old.bytes.begin() + static_cast<std::ptrdiff_t>(length));
    text.push_back('\r');
    text.push_back('\n');
    text.insert(text.end(), lines.begin(), lines.end());
    text.insert(text.end(), old.bytes.begin() + static_cast<std::ptrdiff_t>(length + ending),
                old.bytes.end());
    // Still the file that was read, compared under the lock that every save of the program
    // into its folder takes: otherwise another program's lines would be lost with it.
    StillAsRead change(old.bytes, text);
    if (const int error = files.update(original, kLargestBatchFile + 1, change).error;
        error == kChangedSince) {
        undo();
        record.setMessage(fitMessage("", batch, " changed while it was edited; it is unchanged."));
        return kChanged;
    } else if (error != 0) {
        undo();
        record.setMessage(fitMessage("", batch, " could not be written; it is unchanged."));
        return error;
    }
    record.setMessage(done);
    return 0;
}

}  // namespace install
