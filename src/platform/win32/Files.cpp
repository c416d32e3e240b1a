#include "platform/Files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <utility>

#include "platform/win32/Utf16.h"

// Files through the Win32 API, by their UTF-16 names, so that a path in any
// script names the same file as on Linux. A file is replaced whole: written
// beside the old one under a name of its own, flushed, then put in its place
// in one step, so that a reader sees the old file or the new one.
namespace platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool Fail(std::string* problem, const std::string& what)
{
    if (problem != nullptr) {
        *problem = what;
    }
    return false;
}

bool FailSystem(std::string* problem, const std::string& what, DWORD error)
{
    return Fail(problem, what + ": " + win32::SystemReason(error));
}

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        if (IsOpen()) {
            CloseHandle(m_handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    HANDLE Release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle;
};

// What lies at a path, read through a handle that follows links to the end.
struct Node {
    bool exists = false;
    bool regular = false;    // a file on a disk, not a directory
    bool directory = false;
    unsigned long long size = 0;
    DWORD attributes = 0;
    DWORD volume = 0;
    unsigned long long index = 0;  // the file's own number on its volume
    std::wstring finalPath;        // the path links lead to
};

// A path in the device namespace (\\.\NUL, \\.\pipe\name), or a device's
// reserved name: opening one just to look at it would take a pipe's instance.
bool IsDevicePath(const std::wstring& path)
{
    return path.rfind(L"\\\\.\\", 0) == 0 || path.rfind(L"//./", 0) == 0 || _wcsicmp(path.c_str(), L"NUL") == 0 ||
           _wcsicmp(path.c_str(), L"CON") == 0;
}

HANDLE OpenExisting(const std::wstring& path, DWORD access)
{
    return CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

void Describe(HANDLE handle, Node& node)
{
    BY_HANDLE_FILE_INFORMATION info{};
    node.exists = true;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
        return;
    }
    node.attributes = info.dwFileAttributes;
    node.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    node.regular = !node.directory;
    node.size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    node.volume = info.dwVolumeSerialNumber;
    node.index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

Node Look(const std::wstring& path)
{
    Node node;
    if (IsDevicePath(path)) {
        node.exists = true;
        return node;
    }
    const Handle handle(OpenExisting(path, 0));
    if (!handle.IsOpen()) {
        return node;
    }
    Describe(handle.Get(), node);
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle.Get(), final.data(), static_cast<DWORD>(final.size()), 0);
    if (length >= final.size()) {
        final.resize(length);
        length = GetFinalPathNameByHandleW(handle.Get(), final.data(), static_cast<DWORD>(final.size()), 0);
    }
    final.resize(length < final.size() ? length : 0);
    node.finalPath = final.empty() ? path : final;
    return node;
}

bool WriteAll(HANDLE handle, std::string_view text)
{
    while (!text.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(handle, text.data(), chunk, &written, nullptr)) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

// A device or a pipe is written into where it is: replacing it would take it
// from everyone else.
bool WriteInPlace(const std::wstring& path, std::string_view text, std::string* problem)
{
    const Handle handle(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle.IsOpen()) {
        const DWORD error = GetLastError();
        return error == ERROR_PIPE_BUSY ? Fail(problem, "nothing reads from it")
                                        : FailSystem(problem, "cannot open it", error);
    }
    return WriteAll(handle.Get(), text) || FailSystem(problem, "cannot write the file", GetLastError());
}

// A new file beside `path` under a name no other writer has; its name in `temp`.
HANDLE CreateBeside(const std::wstring& path, std::wstring& temp, DWORD flags, std::string* problem)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + L".tmp." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(counter++);
        const HANDLE handle = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, flags, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            return handle;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    FailSystem(problem, "cannot create a file there", GetLastError());
    return INVALID_HANDLE_VALUE;
}

// Puts the whole file `temp` in the place of `target`, in one step, with the
// old file's attributes (hidden, archive, ...), as a file on Linux keeps its
// mode. Not the system's ReplaceFile: Wine's leaves a file of its own behind
// where the old one cannot be replaced.
bool PutInPlace(const std::wstring& temp, const std::wstring& target, const Node& old)
{
    if (old.exists && old.attributes != FILE_ATTRIBUTE_NORMAL) {
        SetFileAttributesW(temp.c_str(), old.attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool ReplaceWhole(const std::wstring& target, const Node& old, std::string_view text, std::string* problem)
{
    std::wstring temp;
    Handle handle(CreateBeside(target, temp, FILE_ATTRIBUTE_NORMAL, problem));
    if (!handle.IsOpen()) {
        return false;
    }
    const bool written = WriteAll(handle.Get(), text) && FlushFileBuffers(handle.Get());
    DWORD error = GetLastError();
    const bool closed = CloseHandle(handle.Release()) != 0;
    if (!written || !closed) {
        DeleteFileW(temp.c_str());
        return FailSystem(problem, "cannot write the file", written ? GetLastError() : error);
    }
    if (!PutInPlace(temp, target, old)) {
        error = GetLastError();
        DeleteFileW(temp.c_str());
        return FailSystem(problem, "cannot replace the file", error);
    }
    return true;
}

// Opens `path` for reading, describes it and tells whether it is a regular
// file of at most `limit` bytes.
HANDLE OpenForReading(const char* path, std::size_t limit, Node& node)
{
    const std::wstring wide = win32::Widen(path);
    if (IsDevicePath(wide)) {
        node.exists = true;
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle = OpenExisting(wide, GENERIC_READ);
    if (handle != INVALID_HANDLE_VALUE) {
        Describe(handle, node);
        node.regular = node.regular && node.size <= limit;
    }
    return handle;
}

// Up to `count` bytes into `bytes`, fewer when the file ends first; false on a
// read error, with what was read before it.
bool ReadUpTo(HANDLE handle, std::size_t count, std::string& bytes)
{
    bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - got, 1u << 30));
        const bool read = ReadFile(handle, bytes.data() + got, chunk, &n, nullptr) != 0;
        if (!read || n == 0) {
            bytes.resize(got);
            return read;  // a read of nothing is the end of the file
        }
        got += n;
    }
    return true;
}

}  // namespace

bool IsDirectory(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(win32::Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool SameFile(const std::string& a, const std::string& b)
{
    const Node nodeA = Look(win32::Widen(a));
    const Node nodeB = Look(win32::Widen(b));
    if (nodeA.exists && nodeB.exists) {
        return nodeA.volume == nodeB.volume && nodeA.index == nodeB.index && (nodeA.regular || nodeA.directory);
    }
    if (nodeA.exists || nodeB.exists) {
        return false;
    }
    std::error_code ignored;
    const std::filesystem::path pathA(win32::Widen(a)), pathB(win32::Widen(b));
    return std::filesystem::weakly_canonical(std::filesystem::absolute(pathA, ignored), ignored) ==
           std::filesystem::weakly_canonical(std::filesystem::absolute(pathB, ignored), ignored);
}

bool CanWriteFile(const std::string& path, std::string* problem)
{
    const std::wstring wide = win32::Widen(path);
    const Node node = Look(wide);
    if (node.directory) {
        return Fail(problem, "not a file, a device or a FIFO");
    }
    if (node.exists && !node.regular) {
        const Handle handle(CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
        return handle.IsOpen() || FailSystem(problem, "cannot write it", GetLastError());
    }
    // Deleted when closed, so that the trial leaves no name behind.
    std::wstring temp;
    const Handle trial(
        CreateBeside(node.exists ? node.finalPath : wide, temp, FILE_FLAG_DELETE_ON_CLOSE, problem));
    return trial.IsOpen();
}

bool WriteFile(const std::string& path, std::string_view text, std::string* problem)
{
    const std::wstring wide = win32::Widen(path);
    const Node node = Look(wide);
    if (node.exists && !node.regular) {
        return WriteInPlace(wide, text, problem);
    }
    return ReplaceWhole(node.exists ? node.finalPath : wide, node, text, problem);
}

bool WriteStandardOutput(std::string_view text, std::string* problem)
{
    // In binary mode, so that the bytes are those written on Linux: the text
    // mode of the C runtime would put a carriage return before each newline.
    std::fflush(stdout);
    const int mode = _setmode(_fileno(stdout), _O_BINARY);
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (mode != -1) {
        _setmode(_fileno(stdout), mode);
    }
    return written || Fail(problem, "cannot write to standard output: " + win32::SystemReason(GetLastError()));
}

WholeFile ReadWholeRegularFile(const char* path, std::size_t limit)
{
    Node node;
    const Handle handle(OpenForReading(path, limit, node));
    WholeFile file;
    file.unfit = node.exists && !node.regular;
    std::string bytes;
    if (handle.IsOpen() && node.regular && ReadUpTo(handle.Get(), static_cast<std::size_t>(node.size), bytes)) {
        file.bytes = std::move(bytes);
    }
    return file;
}

RegularFile::RegularFile(const char* path, std::size_t limit)
{
    Node node;
    Handle handle(OpenForReading(path, limit, node));
    m_unfit = node.exists && !node.regular;
    if (handle.IsOpen() && node.regular) {
        m_handle = reinterpret_cast<std::intptr_t>(handle.Release());
    }
}

RegularFile::~RegularFile()
{
    if (m_handle != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    }
}

std::optional<std::size_t> RegularFile::Read(char* buffer, std::size_t size)
{
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (m_handle == -1 || !ReadFile(reinterpret_cast<HANDLE>(m_handle), buffer, chunk, &n, nullptr)) {
        return std::nullopt;
    }
    return n;
}

std::optional<std::string> ReadRegularFile(const char* path, std::size_t limit)
{
    Node node;
    const Handle handle(OpenForReading(path, std::numeric_limits<std::size_t>::max(), node));
    if (!handle.IsOpen() || !node.regular) {
        return std::nullopt;
    }
    // A read error keeps the bytes read before it.
    std::string bytes;
    ReadUpTo(handle.Get(), static_cast<std::size_t>(std::min<unsigned long long>(limit, node.size)), bytes);
    return bytes;
}

}  // namespace platform
