// The touch screen a calibration for libinput is for: chosen among those udev
// knows, its current LIBINPUT_CALIBRATION_MATRIX read, and the properties that
// name it for good, as the report keeps them ("calibration"."udev").
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibrate/Forms.h"
#include "platform/UdevDevices.h"

namespace calibrate {

struct UdevChoice {
    std::optional<platform::UdevTouchScreen> screen;
    std::string error;  // why none was chosen, for one line on stderr
};

// The touch screen `wanted` names among `screens`: its whole name, its event
// node (/dev/input/event5 or event5), its ID_PATH or its sysfs path; an empty
// `wanted` is the only touch screen there is. Where more than one could be it,
// the error names them all by their event nodes.
UdevChoice ChooseUdevTouchScreen(const std::vector<platform::UdevTouchScreen>& screens, std::string_view wanted);

struct MatrixReading {
    std::optional<LibinputMatrix> matrix;
    std::string error;  // what is wrong with the text, for one line on stderr
};

// LIBINPUT_CALIBRATION_MATRIX's text: six finite numbers apart by spaces or
// tabs, whose 2 x 2 part can be inverted; an empty text is the identity, which
// is what libinput applies without the property.
MatrixReading ParseLibinputMatrix(std::string_view text);

// The device's current matrix, or why it cannot be read (naming the device).
MatrixReading CurrentMatrix(const platform::UdevTouchScreen& screen);

// The device a libinput calibration is for, with the matrix it has now.
struct LibinputTarget {
    std::optional<platform::UdevTouchScreen> screen;
    LibinputMatrix current = kIdentityLibinput;
    std::string error;  // why there is none: no such device, more than one, a malformed matrix
};

// The touch screen `wanted` names among `screens` (as ChooseUdevTouchScreen)
// and its current matrix (as CurrentMatrix); none when either fails.
LibinputTarget FindLibinputTarget(const std::vector<platform::UdevTouchScreen>& screens, std::string_view wanted);

// The properties a rule matches the device by, and its name for people to read.
struct UdevIdentity {
    std::string idPath;     // ID_PATH; empty when udev has none
    std::string vendorId;   // ID_VENDOR_ID
    std::string productId;  // ID_MODEL_ID
    std::string name;       // the device's own name: untrusted text, never matched by
};

UdevIdentity IdentityOf(const platform::UdevTouchScreen& screen);

// The report's "calibration"."udev": {"id_path", "vendor_id", "product_id", "name"}.
nlohmann::json UdevIdentityJson(const UdevIdentity& identity);
// The same read back; nothing, and `problem` says why, when it is no such object.
std::optional<UdevIdentity> ReadUdevIdentity(const nlohmann::json& value, std::string* problem);

// Text from a device for a message or a comment: printable ASCII kept, a
// backslash and a double quote escaped, every other byte as \xNN, so that it
// can never end a line or a quoted string.
std::string EscapeDeviceText(std::string_view text);

}  // namespace calibrate
