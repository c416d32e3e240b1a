// A directory of its own for a test's files, removed afterwards; and reading
// a file whole.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <process.h>
#else
#include <stdlib.h>
#endif

namespace testing_support {

class TempDir {
public:
#ifdef _WIN32
    // In the user's temporary folder, under a name no other test has; with
    // forward slashes, as the tests join names to it.
    TempDir()
    {
        static unsigned counter = 0;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::filesystem::path dir;
        do {
            dir = base / ("touchtest-test-" + std::to_string(_getpid()) + "-" + std::to_string(counter++));
        } while (!std::filesystem::create_directory(dir));
        const std::u8string utf8 = dir.generic_u8string();
        m_path.assign(utf8.begin(), utf8.end());
    }
#else
    TempDir()
    {
        char pattern[] = "/tmp/touchtest-test-XXXXXX";
        m_path = mkdtemp(pattern);
    }
#endif
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }
    std::string File(std::string_view name) const { return m_path + "/" + std::string(name); }
    std::string Write(std::string_view name, std::string_view bytes) const
    {
        const std::string path = File(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::string m_path;
};

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
