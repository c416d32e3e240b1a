#include "report/ReportFile.h"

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

platform::WholeFile ReadReportFile(const std::string& path, std::size_t limit)
{
    return platform::ReadWholeRegularFile(path.c_str(), limit);
}

}  // namespace report
