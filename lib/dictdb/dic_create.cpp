// DicCreate: one build run from a dictionary source text to a new dictionary file. The file is made at
// the first line that has both standard notations, so a source without one leaves no file behind.

#include "lib/dictdb/internal/dic_create_internal.h"

#include "platform/btrieve/btrieve.h"
#include "platform/cp932/cp932.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/stat.h>

#define DLLQV5_EXPORT extern "C" __attribute__((visibility("default")))

namespace dicbuild {

namespace {

// A standard notation of blanks only (a cell whose blanks were narrowed included) is no headword.
bool isBlank(const std::string &notation)
{
    return std::all_of(notation.begin(), notation.end(), [](char c) { return c == ' '; });
}

// Lines of the source, each read whole however long it is, so that line numbers stay the file's.
class SourceFile {
public:
    ~SourceFile() { close(); }

    bool open(const std::filesystem::path &path)
    {
        file_ = std::fopen(path.c_str(), "rbe");
        if (!file_) return false;
        struct stat info {};
        if (fstat(fileno(file_), &info) != 0 || S_ISDIR(info.st_mode)) {
            close();
            return false;
        }
        return true;
    }

    void close()
    {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

    // The next line without its line feed; false at the end of the source or on a read error.
    bool next(std::string &line)
    {
        line.clear();
        bool any = false;
        for (;;) {
            if (pos_ == length_ && !refill()) break;
            any = true;
            const char *start = buffer_.get() + pos_;
            const void *feed = std::memchr(start, '\n', length_ - pos_);
            if (feed) {
                const std::size_t n = static_cast<const char *>(feed) - start;
                line.append(start, n);
                pos_ += n + 1;
                return true;
            }
            line.append(start, length_ - pos_);
            pos_ = length_;
        }
        // An end-of-file mark after the last line is no line of its own.
        if (line == "\x1A") return false;
        return any && !line.empty();
    }

    bool failed() const { return failed_; }

private:
    bool refill()
    {
        if (!file_) return false;
        length_ = std::fread(buffer_.get(), 1, kBufferSize, file_);
        pos_ = 0;
        if (length_ == 0 && std::ferror(file_)) failed_ = true;
        return length_ > 0;
    }

    static constexpr std::size_t kBufferSize = 1 << 16;
    std::FILE *file_ = nullptr;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kBufferSize);
    std::size_t pos_ = 0;
    std::size_t length_ = 0;
    bool failed_ = false;
};

// The record manager's status for a file that is in use.
constexpr int32_t kFileInUse = 85;

// A dictionary path (quoted or not, as the record access takes it) as the file system spells it.
std::string fileOf(std::string_view dictionaryPath)
{
    if (dictionaryPath.size() >= 2 && dictionaryPath.front() == '"' && dictionaryPath.back() == '"')
        dictionaryPath = dictionaryPath.substr(1, dictionaryPath.size() - 2);
    return cp932::toUtf8(dictionaryPath);
}

// Whether a dictionary path names the given file.
bool namesFile(std::string_view dictionaryPath, const std::filesystem::path &file)
{
    std::error_code error;
    return std::filesystem::equivalent(fileOf(dictionaryPath), file, error) && !error;
}

// The dictionary a run writes; closed on every way out once it was opened.
class RunDictionary {
public:
    explicit RunDictionary(DicRun &run) : run_(run) {}
    ~RunDictionary()
    {
        if (open_) DBIO_Close(&run_.pos);
    }
    bool isOpen() const { return open_; }

    int32_t createAndOpen(const std::string &path, const std::filesystem::path &source)
    {
        // Creating the dictionary over the source being read would destroy the source.
        int32_t status = namesFile(path, source) ? kFileInUse : DBIO_Create(path.c_str());
        if (status != DbioOk) {
            run_.messages.DicAddMessage(createFailed(status, path));
            return status;
        }
        status = DBIO_Open(path.c_str(), &run_.pos);
        if (status != DbioOk) {
            run_.messages.DicAddMessage(openFailed(status, path));
            return status;
        }
        open_ = true;
        return DbioOk;
    }

    int32_t close(const std::string &path)
    {
        // The close stores the headword table of the records written (DBIO_Close).
        open_ = false;
        int32_t status = DBIO_Close(&run_.pos);
        // The close leaves the records in SQLite's log beside the file when the disk has no room to fold
        // them in, and answers Ok all the same: a dictionary reported as built holds them itself.
        if (status == DbioOk) status = btr::foldFileLog(fileOf(path).c_str());
        if (status != DbioOk) run_.messages.DicAddMessage(closeFailed(path, status));
        return status;
    }

private:
    DicRun &run_;
    bool open_ = false;
};

int32_t build(DicRun &run, bool numberByLine, const std::string &source, const std::string &dictionary,
              DicCreateResult &result)
{
    SourceFile file;
    const std::filesystem::path sourceFile = cp932::toUtf8(source);
    if (!file.open(sourceFile)) {
        run.messages.DicAddMessage(sourceOpenFailed(source));
        return DicCreateError;
    }

    RunDictionary output(run);
    int64_t entryCounter = 1;
    int64_t lineNumber = 0;
    std::string line;
    while (file.next(line)) {
        ++lineNumber;
        if (lineNumber <= 2) continue;  // the two header lines

        DicEntry entry;
        DicSplitLine(run, line, lineNumber, entry);
        if (isBlank(entry.jaStandard)) {
            run.messages.DicAddMessage(noJapaneseStandard(lineNumber));
            run.warning = true;
            continue;
        }
        if (isBlank(entry.en1)) {
            run.messages.DicAddMessage(noEnglishStandard1(lineNumber));
            run.warning = true;
            continue;
        }
        if (!output.isOpen()) {
            if (const int32_t status = output.createAndOpen(dictionary, sourceFile)) return status;
        }
        if (!run.dataLength) {
            const int64_t number = numberByLine ? lineNumber : entryCounter;
            if (number > kHighestEntryNumber) {
                run.messages.DicAddMessage(entryNumberTooHigh(lineNumber));
                run.dataLength = true;
            } else if (const int32_t status = DicWriteEntry(run, number, entry)) {
                return status;
            }
        }
        ++run.lineCount;
        ++entryCounter;
    }
    // A source that could not be read to its end is not reported as built.
    if (file.failed()) {
        run.messages.DicAddMessage(sourceOpenFailed(source));
        return DicCreateError;
    }
    file.close();

    if (output.isOpen()) {
        if (const int32_t status = output.close(dictionary)) return status;
    }
    if (run.dataLength) return DicCreateError;

    result.JeCount = run.jeCount;
    result.EjCount = run.ejCount;
    result.LineCount = run.lineCount;
    return run.warning && !run.messages.text().empty() ? DicCreateWarning : DicCreateOk;
}

void copyMessages(const MessageCollector &messages, DicCreateResult &result)
{
    std::memset(result.Messages, 0, sizeof result.Messages);
    const std::string &text = messages.text();
    std::memcpy(result.Messages, text.data(), std::min(text.size(), sizeof result.Messages - 1));
}

}  // namespace

}  // namespace dicbuild

static_assert(sizeof(DicCreateResult) == DicCreateResultSize);

DLLQV5_EXPORT int32_t DicCreate(int32_t numberByLine, const char *sourcePath, const char *dictionaryPath,
                                DicCreateResult *result)
{
    using namespace dicbuild;
    if (!result) return DicCreateError;
    // The narrowing area of CommonZentoHan is shared, so runs take turns.
    static std::mutex runLock;
    const std::lock_guard<std::mutex> lock(runLock);

    result->JeCount = 0;
    std::unique_ptr<DicRun> run;
    int32_t status = DicCreateError;
    try {
        run = std::make_unique<DicRun>();
        status =
            build(*run, numberByLine != 0, sourcePath ? sourcePath : "", dictionaryPath ? dictionaryPath : "", *result);
    } catch (...) {
        // Only allocations throw here; nothing may cross the C interface.
        status = DicCreateError;
        try {
            if (run) run->messages.DicAddMessage(memoryError());
        } catch (...) {
        }
    }
    if (run) copyMessages(run->messages, *result);
    return status;
}
