// What the Windows device IDs of a port tell: the bus it is on, the USB
// vendor and product, the serial number where the device has one.
#pragma once

#include <string>
#include <string_view>

#include "ports/port_entry.h"

// From a hardware ID such as USB\VID_1A86&PID_7523&REV_0254 or
// FTDIBUS\COMPORT&VID_0403&PID_6001: the vendor and product in lower case,
// empty when it names none.
void ReadUsbIds(std::string_view hardwareId, UsbIdentity& usb);
// From an instance ID: USB\VID_0403&PID_6001\A50285BI gives A50285BI; one
// Windows made up (with "&" in it) gives nothing; FTDIBUS\VID_0403+PID_6001+
// A50285BIA\0000 gives A50285BI (the last letter is the port's).
std::string SerialOfInstanceId(std::string_view instanceId);
// USB, Bluetooth or built-in by the bus the IDs name.
PortKind KindOfDevice(std::string_view hardwareId, std::string_view instanceId);
