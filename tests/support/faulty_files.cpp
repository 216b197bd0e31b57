#include "support/faulty_files.h"

namespace platform {
namespace {

using enum FileOperation;

// What a file replaced whole goes through: its temporary file made, written, flushed, named.
constexpr std::initializer_list<FileOperation> kReplaceSteps = {kCreate, kWrite, kFlush, kRename};

// The code the change of an update gives back when a step after its decision is to fail: the
// update then comes to that step's fault (a change's own codes are negative).
constexpr int kFaultAfterChange = -0x7FFF;

// A change that sees what the file holds as a faulted read would give it, and whose decision
// to write is cut short where a step of the replace is to fail.
class FaultedChange : public FileChange {
  public:
    FaultedChange(FileChange& change, std::optional<FileStatus> readFault,
                  std::function<FileStatus()> replaceFault)
        : change_(change),
          readFault_(std::move(readFault)),
          replaceFault_(std::move(replaceFault)) {}
    int change(const ReadResult& now, std::vector<std::uint8_t>& replacement) override {
        const int decided =
            readFault_ ? change_.change({readFault_->error, {}, readFault_->reason}, replacement)
                       : change_.change(now, replacement);
        if (decided != 0) return decided;
        fault = replaceFault_();
        return fault.error != 0 ? kFaultAfterChange : 0;
    }
    FileStatus fault;

  private:
    FileChange& change_;
    std::optional<FileStatus> readFault_;
    std::function<FileStatus()> replaceFault_;
};

}  // namespace

void FaultyFiles::injectFault(FileOperation operation, int dosError, int spared) {
    faults_[static_cast<std::size_t>(operation)] = dosError;
    spared_[static_cast<std::size_t>(operation)] = spared;
}

void FaultyFiles::clearFaults() {
    faults_.fill(0);
}

FileStatus FaultyFiles::fault(std::initializer_list<FileOperation> steps) {
    for (const FileOperation step : steps) {
        const auto kind = static_cast<std::size_t>(step);
        if (faults_[kind] == 0) continue;
        if (spared_[kind] > 0) {
            --spared_[kind];
            continue;
        }
        return {faults_[kind], ""};
    }
    return {};
}

FileStatus FaultyFiles::probe(std::string_view dosPath) {
    if (FileStatus failed = fault({kOpen}); failed.error != 0) return failed;
    return real_.probe(dosPath);
}

ReadResult FaultyFiles::read(std::string_view dosPath, std::size_t maxBytes) {
    if (FileStatus failed = fault({kOpen, kRead}); failed.error != 0)
        return {failed.error, {}, failed.reason};
    return real_.read(dosPath, maxBytes);
}

FileStatus FaultyFiles::replace(std::string_view dosPath, std::span<const std::uint8_t> bytes) {
    if (FileStatus failed = fault(kReplaceSteps); failed.error != 0) return failed;
    return real_.replace(dosPath, bytes);
}

FileStatus FaultyFiles::update(std::string_view dosPath, std::size_t maxBytes, FileChange& change) {
    // The read's steps are taken when the file is read, under the update's lock; the
    // replace's only once the change has decided to write.
    std::optional<FileStatus> readFault;
    if (FileStatus failed = fault({kOpen, kRead}); failed.error != 0) readFault = failed;
    FaultedChange faulted(change, readFault, [this] { return fault(kReplaceSteps); });
    FileStatus updated = real_.update(dosPath, maxBytes, faulted);
    if (updated.error == kFaultAfterChange) return faulted.fault;
    return updated;
}

FileInfo FaultyFiles::findFile(std::string_view dosPath) {
    if (FileStatus failed = fault({kOpen}); failed.error != 0) return {failed.error, 0};
    return real_.findFile(dosPath);
}

// DOS's answer for a name that exists where Linux says "exists".
FileStatus FaultyFiles::asDos(FileStatus status) const {
    if (answerAsDos_ && status.error == dos_error::kFileExists)
        return {dos_error::kAccessDenied, "access denied"};
    return status;
}

FileStatus FaultyFiles::attributes(std::string_view dosPath, std::uint16_t& attributes) {
    FileStatus status = real_.attributes(dosPath, attributes);
    if (answerAsDos_ && status.error == 0 && (attributes & kAttributeDirectory))
        attributes |= kAttributeArchive;
    return status;
}

FileStatus FaultyFiles::makeDirectory(std::string_view dosPath) {
    if (FileStatus failed = fault({kMakeDirectory}); failed.error != 0) return failed;
    return asDos(real_.makeDirectory(dosPath));
}

FileStatus FaultyFiles::copy(std::string_view from, std::string_view to) {
    if (FileStatus failed = fault({kOpen, kRead, kCreate, kWrite, kFlush, kRename});
        failed.error != 0)
        return failed;
    return real_.copy(from, to);
}

FileStatus FaultyFiles::backUp(std::string_view from, std::string_view to) {
    if (FileStatus failed = fault({kOpen, kRead, kCreate, kWrite, kFlush, kRename});
        failed.error != 0)
        return failed;
    return asDos(real_.backUp(from, to));
}

}  // namespace platform
