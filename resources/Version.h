#pragma once

// File and product version of the program.
#define TOUCHTEST_VERSION "1.0.0.1"
