// The ports of a Windows machine: SetupAPI's devices of the Ports class,
// each with its COM name (the PortName of its device key) and the name the
// Device Manager shows; any COM port the system maps but SetupAPI does not
// show (HARDWARE\DEVICEMAP\SERIALCOMM) as a plain serial port. Windows
// keeps no per-user rights on a COM port, so nothing is said of access.
#include <windows.h>
// after windows.h
#include <setupapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/ascii_case.h"
#include "console/files/host_text_windows.h"
#include "ports/device_ids.h"
#include "ports/host_ports.h"
#include "ports/port_lines.h"
#include "ports/port_order.h"

namespace {

// The Ports (COM & LPT) class of the Device Manager.
constexpr GUID PortsClass = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

std::wstring RegistryText(HKEY key, const wchar_t* name) {
  wchar_t text[256] = {};
  DWORD size = sizeof(text) - sizeof(wchar_t);
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return {};
  return text;
}

std::wstring PortNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
  HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  std::wstring name = RegistryText(key, L"PortName");
  RegCloseKey(key);
  return name;
}

// A device property as text; the first string of a list.
std::string Property(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t text[512] = {};
  if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr, reinterpret_cast<BYTE*>(text),
                                         sizeof(text) - 2 * sizeof(wchar_t), nullptr))
    return {};
  return Utf8Of(text);
}

std::string InstanceIdOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
  wchar_t text[512] = {};
  if (!SetupDiGetDeviceInstanceIdW(devices, &device, text, 511, nullptr)) return {};
  return Utf8Of(text);
}

bool IsComName(const std::string& name) {
  return name.size() > 3 && UpperCased(name.substr(0, 3)) == "COM" &&
         name.find_first_not_of("0123456789", 3) == std::string::npos;
}

PortEntry DescribeDevice(HDEVINFO devices, SP_DEVINFO_DATA& device, const std::string& name) {
  PortEntry port;
  port.device = name;
  const std::string hardwareId = Property(devices, device, SPDRP_HARDWAREID);
  const std::string instanceId = InstanceIdOf(devices, device);
  port.kind = KindOfDevice(hardwareId, instanceId);
  port.detail = Property(devices, device, SPDRP_FRIENDLYNAME);
  if (port.detail.empty()) port.detail = Property(devices, device, SPDRP_DEVICEDESC);
  port.driver = Property(devices, device, SPDRP_SERVICE);
  if (port.kind == PortKind::Usb) {
    ReadUsbIds(hardwareId, port.usb);
    port.usb.maker = Property(devices, device, SPDRP_MFG);
    port.usb.serial = SerialOfInstanceId(instanceId);
  }
  return port;
}

std::vector<PortEntry> SetupApiPorts() {
  std::vector<PortEntry> ports;
  HDEVINFO devices = SetupDiGetClassDevsW(&PortsClass, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return ports;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    const std::string name = Utf8Of(PortNameOf(devices, device));
    if (IsComName(name)) ports.push_back(DescribeDevice(devices, device, name));  // not LPTn
  }
  SetupDiDestroyDeviceInfoList(devices);
  return ports;
}

// The COM ports the system maps, each named once, with its device.
void AddMappedPorts(std::vector<PortEntry>& ports) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return;
  for (DWORD index = 0;; ++index) {
    wchar_t device[256] = {};
    DWORD deviceSize = 255;
    wchar_t name[64] = {};
    DWORD nameSize = sizeof(name) - sizeof(wchar_t);
    DWORD type = 0;
    const LONG result = RegEnumValueW(key, index, device, &deviceSize, nullptr, &type,
                                      reinterpret_cast<BYTE*>(name), &nameSize);
    if (result != ERROR_SUCCESS) break;
    const std::string port = Utf8Of(name);
    if (type != REG_SZ || !IsComName(port)) continue;
    const bool known =
        std::any_of(ports.begin(), ports.end(), [&](const PortEntry& p) { return p.device == port; });
    if (known) continue;
    PortEntry entry;
    entry.device = port;
    entry.detail = Utf8Of(device);
    ports.push_back(entry);
  }
  RegCloseKey(key);
}

}  // namespace

std::vector<PortEntry> ListHostPorts() {
  std::vector<PortEntry> ports = SetupApiPorts();
  AddMappedPorts(ports);
  PutPortsInOrder(ports);
  return ports;
}

std::vector<std::string> NoUsbPortHints() { return {}; }

std::string PermissionFix(const std::string&) { return {}; }

std::string BusyFix(const std::string&) { return {}; }

std::string MissingPortFix(const std::string&) { return UsbPortsNow(SetupApiPorts()); }
