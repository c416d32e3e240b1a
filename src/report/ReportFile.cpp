/*
 * Checks a report's destination, writes it and reads a saved one back, all through the platform
 * layer. For writing, "-" is taken as standard output before the path is looked at. Reading wraps
 * the platform's file in a stream buffer, so the callback takes the text chunk by chunk.
 */
#include "report/ReportFile.h"

#include <optional>
#include <streambuf>
#include <vector>

namespace report {

bool CanWriteReport(const std::string& path, std::string* problem)
{
    if (path == "-") {
        return true;
    }
    if (path.empty() || platform::IsDirectory(path)) {
        if (problem != nullptr) {
            *problem = "not a file name";
        }
        return false;
    }
    return platform::CanWriteFile(path, problem);
}

bool WriteReport(const std::string& path, std::string_view text, std::string* problem)
{
    if (path == "-") {
        return platform::WriteStandardOutput(text, problem);
    }
    return platform::WriteFile(path, text, problem);
}

namespace {

// The stream's buffer over a file the platform reads, a chunk at a time.
class FileBuffer : public std::streambuf {
public:
    explicit FileBuffer(platform::RegularFile& file) : m_file(file), m_chunk(std::size_t{1} << 16) {}
    bool Failed() const { return m_failed; }

protected:
    int_type underflow() override
    {
        const std::optional<std::size_t> got = m_file.Read(m_chunk.data(), m_chunk.size());
        // To the stream a failed read looks like the end of the file, so it is remembered here for
        // ReadReportFile to tell a cut-short report from a whole one.
        m_failed = m_failed || !got;
        if (!got || *got == 0) {
            return traits_type::eof();
        }
        setg(m_chunk.data(), m_chunk.data(), m_chunk.data() + *got);
        return traits_type::to_int_type(m_chunk[0]);
    }

private:
    platform::RegularFile& m_file;
    std::vector<char> m_chunk;
    bool m_failed = false;
};

}  // namespace

ReportOpened ReadReportFile(const std::string& path, std::size_t limit, const std::function<void(std::istream&)>& read)
{
    platform::RegularFile file(path.c_str(), limit);
    if (!file.IsOpen()) {
        return file.Unfit() ? ReportOpened::kUnfit : ReportOpened::kUnreadable;
    }
    FileBuffer buffer(file);
    std::istream in(&buffer);
    read(in);
    // Known only once `read` has returned, which may have taken in part of the text before a chunk
    // failed.
    return buffer.Failed() ? ReportOpened::kUnreadable : ReportOpened::kOpen;
}

}  // namespace report
