// Reads values from one profile file: [section] headers and key=value lines.
#pragma once

#include "platform/Types.h"

class CProfileReader {
public:
    // A path with a directory part is taken relative to the current directory.
    explicit CProfileReader(CString strPath);

    // The key's value in the section, at most 2047 bytes of it; the default when
    // the file, section or key is missing.
    CString ReadString(CString strSection, CString strKey, CString strDefault);
    // The section's key names in file order, as far as 16384 bytes of them go;
    // TRUE when there is at least one.
    BOOL ReadKeyNames(CString strSection, CStringArray& names);

private:
    CString m_strPath;
};
