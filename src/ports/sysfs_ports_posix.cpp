// The serial ports in a sysfs tree. A tty in /sys/class/tty has a `device`
// link only when hardware stands behind it; a USB port's device is (below)
// the USB interface, whose parent holds the descriptors; a UART of the
// serial core has a `type`, 0 when its slot is empty.
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include "ports/port_order.h"
#include "ports/sysfs_ports.h"

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute; empty when there is none.
std::string Attribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// The last part of where a link points: the driver's or the bus's name.
std::string LinkName(const fs::path& link) {
  std::error_code error;
  const fs::path target = fs::read_symlink(link, error);
  return error ? std::string() : target.filename().string();
}

// The device node's name from the uevent, which may differ from the
// directory's.
std::string DeviceNodeName(const fs::path& ttyDirectory) {
  std::ifstream uevent(ttyDirectory / "uevent");
  for (std::string line; std::getline(uevent, line);)
    if (line.starts_with("DEVNAME=")) return line.substr(8);
  return ttyDirectory.filename().string();
}

// The 8250 family's numbers for its UARTs.
std::string UartTypeName(const std::string& type) {
  static const std::map<std::string, std::string> names = {
      {"1", "8250"},   {"2", "16450"},   {"3", "16550"}, {"4", "16550A"},   {"5", "Cirrus"},
      {"6", "16650"},  {"7", "16650V2"}, {"8", "16750"}, {"9", "Startech"}, {"10", "16C950"},
      {"11", "16654"}, {"12", "16850"},  {"13", "RSA"},  {"14", "NS16550A"}};
  const auto found = names.find(type);
  return "UART " + (found != names.end() ? found->second : "type " + type);
}

// The directory and those above it, up to the top of the tree.
std::vector<fs::path> SelfAndAbove(fs::path directory, const fs::path& top) {
  std::vector<fs::path> chain;
  while (directory.has_relative_path() && directory != top &&
         directory.string().size() > top.string().size()) {
    chain.push_back(directory);
    directory = directory.parent_path();
  }
  return chain;
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A USB port: the device holds the descriptors, the interface below it
// the driver that made the port.
bool DescribeUsb(const std::vector<fs::path>& chain, PortEntry& entry) {
  for (std::size_t at = 0; at < chain.size(); ++at) {
    if (!IsFile(chain[at] / "idVendor")) continue;
    const fs::path& device = chain[at];
    entry.kind = PortKind::Usb;
    entry.usb = {Attribute(device / "idVendor"),     Attribute(device / "idProduct"),
                 Attribute(device / "manufacturer"), Attribute(device / "product"),
                 Attribute(device / "serial"),       {}};
    const fs::path interface = at > 0 ? chain[at - 1] : chain[0];
    entry.usb.interface = Attribute(interface / "bInterfaceNumber");
    entry.driver = LinkName(interface / "driver");
    if (entry.driver.empty()) entry.driver = LinkName(chain[0] / "driver");
    return true;
  }
  return false;
}

bool DescribeBluetooth(const std::vector<fs::path>& chain, PortEntry& entry) {
  for (const fs::path& directory : chain) {
    if (LinkName(directory / "subsystem") != "bluetooth") continue;
    entry.kind = PortKind::Bluetooth;
    entry.driver = LinkName(chain[0] / "driver");
    return true;
  }
  return false;
}

// A UART of the serial core; on newer kernels its device is a port of the
// serial-base bus, whose driver is that bus's: the UART's own driver is on
// the first device above it.
void DescribeBuiltIn(const std::vector<fs::path>& chain, const std::string& type, PortEntry& entry) {
  entry.kind = PortKind::BuiltIn;
  entry.detail = UartTypeName(type);
  for (const fs::path& directory : chain) {
    if (LinkName(directory / "subsystem") == "serial-base") continue;
    entry.driver = LinkName(directory / "driver");
    return;
  }
}

// A Bluetooth serial link bound but not connected has no device yet (it
// gets its connection's when it connects), and opening it connects.
bool IsBoundRfcomm(const fs::path& ttyDirectory, PortEntry& entry) {
  if (!ttyDirectory.filename().string().starts_with("rfcomm")) return false;
  entry.device = "/dev/" + DeviceNodeName(ttyDirectory);
  entry.kind = PortKind::Bluetooth;
  return true;
}

bool DescribeTty(const fs::path& ttyDirectory, const fs::path& devices, PortEntry& entry) {
  std::error_code error;
  const fs::path device = fs::canonical(ttyDirectory / "device", error);
  if (error) return IsBoundRfcomm(ttyDirectory, entry);  // no hardware behind it
  const std::string type = Attribute(ttyDirectory / "type");
  if (type == "0") return false;  // an empty UART slot
  entry.device = "/dev/" + DeviceNodeName(ttyDirectory);
  const std::vector<fs::path> chain = SelfAndAbove(device, devices);
  // A Bluetooth port sits below its adapter, which may itself be a USB device.
  if (chain.empty() || DescribeBluetooth(chain, entry) || DescribeUsb(chain, entry)) return !chain.empty();
  if (!type.empty()) {
    DescribeBuiltIn(chain, type, entry);
  } else {
    entry.driver = LinkName(chain[0] / "driver");
  }
  return true;
}

// The links of one /dev/serial folder by the device they point at; the
// first name in order where two point at one device.
std::map<std::string, std::string> LinksByDevice(const fs::path& folder, const std::string& shownFolder) {
  std::map<std::string, std::string> links;
  std::error_code error;
  for (const auto& link : fs::directory_iterator(folder, error)) {
    const std::string target = LinkName(link.path());
    if (target.empty()) continue;
    const std::string name = shownFolder + link.path().filename().string();
    const std::string device = "/dev/" + target;
    auto [at, added] = links.emplace(device, name);
    if (!added && name < at->second) at->second = name;
  }
  return links;
}

std::string Found(const std::map<std::string, std::string>& links, const std::string& device) {
  const auto found = links.find(device);
  return found != links.end() ? found->second : std::string();
}

// Two adapters that say the same of themselves (no serial number, or one
// copied into every unit) share one by-id name, which names whichever came
// last: the USB socket's by-path name tells them apart.
void MarkTwins(std::vector<PortEntry>& ports, const std::map<std::string, std::string>& byPath) {
  for (PortEntry& port : ports) {
    if (port.kind != PortKind::Usb) continue;
    for (const PortEntry& other : ports) {
      if (&other == &port || other.kind != PortKind::Usb) continue;
      const UsbIdentity& a = port.usb;
      const UsbIdentity& b = other.usb;
      if (a.vendorId != b.vendorId || a.productId != b.productId || a.serial != b.serial ||
          a.interface != b.interface)
        continue;
      port.stableName = Found(byPath, port.device);
      port.stableNote =
          (a.serial.empty() ? "no serial number" : "the same serial number as " + other.device) +
          (port.stableName.empty() ? ": the by-id name is not its own"
                                   : ": named by its USB socket, the by-id name is not its own");
      break;
    }
  }
}

}  // namespace

std::vector<PortEntry> ListSysfsPorts(const fs::path& root) {
  std::vector<PortEntry> ports;
  std::error_code error;
  const fs::path devices = fs::weakly_canonical(root / "sys" / "devices", error);
  for (const auto& tty : fs::directory_iterator(root / "sys" / "class" / "tty", error)) {
    PortEntry entry;
    if (DescribeTty(tty.path(), devices, entry)) ports.push_back(std::move(entry));
  }
  const auto byId = LinksByDevice(root / "dev" / "serial" / "by-id", "/dev/serial/by-id/");
  for (PortEntry& port : ports) port.stableName = Found(byId, port.device);
  MarkTwins(ports, LinksByDevice(root / "dev" / "serial" / "by-path", "/dev/serial/by-path/"));
  PutPortsInOrder(ports);
  return ports;
}
