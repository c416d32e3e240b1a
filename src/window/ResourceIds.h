// Resource and command numbers of the test window.
#pragma once

constexpr unsigned IDD_TESTWINDOW = 102;
constexpr unsigned IDI_APPICON = 128;
constexpr unsigned IDR_CONTEXTMENU = 129;

constexpr unsigned ID_TOLERANCE_HALF = 32771;
constexpr unsigned ID_TOLERANCE_ONE = 32772;
constexpr unsigned ID_MODE_POINT = 32773;
constexpr unsigned ID_MODE_LINE = 32774;
constexpr unsigned ID_CLEAR = 32775;
constexpr unsigned ID_RESULTS = 32776;
constexpr unsigned ID_MEASURE = 32777;
constexpr unsigned ID_COVERAGE = 32778;

// Drawing modes. Code compares with MODE_POINT only: any other value draws lines.
constexpr unsigned char MODE_LINE = 1;
constexpr unsigned char MODE_POINT = 2;
