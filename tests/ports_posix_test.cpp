// The serial ports of a Linux machine, from recorded sysfs trees and from
// this machine's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "ports/auto_port.h"
#include "ports/host_facts.h"
#include "ports/host_ports.h"
#include "ports/port_lines.h"
#include "ports/sysfs_ports.h"
#include "recorded_ports.h"

namespace {

// The fields are vendor id, product id, manufacturer, product text and serial number, as the
// expected lines print them. An empty field drops out of the line, except the serial number, which
// then reads "no serial number".
const UsbDescriptors Ch340{"1a86", "7523", "", "USB Serial", ""};
const UsbDescriptors Cp2102{"10c4", "ea60", "Silicon Labs", "CP2102 USB to UART Bridge Controller", "0001"};
const UsbDescriptors Ft232{"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"};
const UsbDescriptors Uno{"2341", "0043", "Arduino (www.arduino.cc)", "", "85736323838351F0F0A1"};

// Takes a recorded tree through the lister and the text maker in one step. The second argument
// stays empty, so the expected lines hold what the tree alone gives.
std::string Listing(const RecordedTree& tree) { return PortListing(ListSysfsPorts(tree.root()), {}); }

// what becomes part of the GoogleTest name, so it must be unique and hold letters, digits or
// underscores. line is the whole listing with its line end, not a fragment to search for.
struct RecordedPort {
  const char* what;
  std::function<void(RecordedTree&)> record;
  std::string line;
};

class RecordedPorts : public testing::TestWithParam<RecordedPort> {};

// The console tty1 and the ptmx device stand in each tree before the case adds its own ports.
// Since the whole listing is compared, every case also proves that these two are left out.
TEST_P(RecordedPorts, GiveTheirLine) {
  RecordedTree tree;
  tree.AddVirtual("tty1");
  tree.AddVirtual("ptmx");
  GetParam().record(tree);
  EXPECT_EQ(Listing(tree), GetParam().line);
}

// Each case records one kind of port and gives the exact text for it. The last case adds nothing,
// so only tty1 and ptmx are there and the listing must say that it found no port.
INSTANTIATE_TEST_SUITE_P(
    EachKind, RecordedPorts,
    testing::Values(
        RecordedPort{
            "Ch340WithoutSerialNumber",
            [](RecordedTree& tree) {
              // The port is recorded before the udev link to it. With the link the listing leads
              // with the by-id path and puts the kernel's name in brackets.
              tree.AddUsbSerial("1-2", "ttyUSB0", Ch340, "ch341");
              tree.AddSerialLink("by-id", "usb-1a86_USB_Serial-if00-port0", "ttyUSB0");
            },
            "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0 (/dev/ttyUSB0): USB 1a86:7523 USB Serial, "
            "no serial number; driver ch341\n"},
        RecordedPort{
            "Cp2102",
            [](RecordedTree& tree) {
              // With a serial number the line reads "serial 0001" where the Ch340 case reads "no
              // serial number".
              tree.AddUsbSerial("1-3", "ttyUSB1", Cp2102, "cp210x");
              tree.AddSerialLink("by-id",
                                 "usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0",
                                 "ttyUSB1");
            },
            "/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0 "
            "(/dev/ttyUSB1): USB 10c4:ea60 Silicon Labs CP2102 USB to UART Bridge Controller, serial 0001; "
            "driver cp210x\n"},
        RecordedPort{"FtdiWithoutByIdLink",
                     [](RecordedTree& tree) { tree.AddUsbSerial("3-1", "ttyUSB0", Ft232, "ftdi_sio"); },
                     "/dev/ttyUSB0: USB 0403:6001 FTDI FT232R USB UART, serial A50285BI; driver ftdi_sio\n"},
        RecordedPort{"CdcAcmBoard",
                     [](RecordedTree& tree) {
                       // Uno has no product text, so its line goes from the manufacturer straight
                       // to the serial number, with no gap or stray comma left by the empty field.
                       tree.AddAcm("1-4", "ttyACM0", Uno);
                       tree.AddSerialLink(
                           "by-id", "usb-Arduino__www.arduino.cc__0043_85736323838351F0F0A1-if00", "ttyACM0");
                     },
                     "/dev/serial/by-id/usb-Arduino__www.arduino.cc__0043_85736323838351F0F0A1-if00 "
                     "(/dev/ttyACM0): USB 2341:0043 Arduino (www.arduino.cc), serial 85736323838351F0F0A1; "
                     "driver cdc_acm\n"},
        RecordedPort{"BuiltInUart",
                     [](RecordedTree& tree) {
                       // Type 4 is printed as 16550A, while type 0 keeps a port out of the
                       // listing. Both slots have a device, so the type must tell them apart.
                       tree.AddUart("ttyS0", "4", "00:00");
                       tree.AddUart("ttyS1", "0", "00:01");  // a slot with no UART
                     },
                     "/dev/ttyS0: built-in UART 16550A; driver serial\n"},
        RecordedPort{"Bluetooth", [](RecordedTree& tree) { tree.AddRfcomm("rfcomm0"); },
                     "/dev/rfcomm0: Bluetooth\n"},
        RecordedPort{"BluetoothBoundNotConnected", [](RecordedTree& tree) { tree.AddVirtual("rfcomm1"); },
                     "/dev/rfcomm1: Bluetooth\n"},
        RecordedPort{"NothingButConsoles", [](RecordedTree&) {}, "no serial port found\n"}),
    [](const testing::TestParamInfo<RecordedPort>& param) { return std::string(param.param.what); });

// The ports are recorded out of order on purpose of the check: the UART comes first and ttyUSB10
// before ttyUSB2. Plain text order would put ttyUSB10 ahead of ttyUSB2, because "1" sorts before
// "2"; counting order puts 2 before 10.
TEST(RecordedPortsTogether, UsbFirstThenBuiltInEachInCountingOrder) {
  RecordedTree tree;
  tree.AddUart("ttyS0", "4", "00:00");
  tree.AddUsbSerial("1-1", "ttyUSB10", Ft232, "ftdi_sio");
  tree.AddUsbSerial("1-2", "ttyUSB2", Cp2102, "cp210x");
  tree.AddAcm("1-3", "ttyACM0", Uno);
  std::vector<std::string> devices;
  for (const PortEntry& port : ListSysfsPorts(tree.root())) devices.push_back(port.device);
  EXPECT_EQ(devices,
            (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyS0"}));
}

// udev gives both adapters one by-id name, which points at the one that
// came last; each is named by its USB socket instead.
TEST(RecordedPortsTogether, TwinAdaptersAreNamedByTheirSockets) {
  RecordedTree tree;
  tree.AddUsbSerial("1-1", "ttyUSB0", Ch340, "ch341");
  tree.AddUsbSerial("1-2", "ttyUSB1", Ch340, "ch341");
  // The by-id link leads to ttyUSB1 only, yet neither port may use it: after a replug it could
  // point at the other adapter. Both ports must fall back to their by-path links.
  tree.AddSerialLink("by-id", "usb-1a86_USB_Serial-if00-port0", "ttyUSB1");
  tree.AddSerialLink("by-path", "pci-0000:00:14.0-usb-0:1:1.0-port0", "ttyUSB0");
  tree.AddSerialLink("by-path", "pci-0000:00:14.0-usb-0:2:1.0-port0", "ttyUSB1");
  // The note is a line of its own, indented by two spaces, under the port it belongs to.
  EXPECT_EQ(
      Listing(tree),
      "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0 (/dev/ttyUSB0): USB 1a86:7523 USB Serial, "
      "no serial number; driver ch341\n"
      "  no serial number: named by its USB socket, the by-id name is not its own\n"
      "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0 (/dev/ttyUSB1): USB 1a86:7523 USB Serial, "
      "no serial number; driver ch341\n"
      "  no serial number: named by its USB socket, the by-id name is not its own\n");
}

// Here the adapters do have a serial number, but the same one, 0001, so it does not tell them
// apart either. Without by-path links the kernel's device name is the only name left to use.
TEST(RecordedPortsTogether, TwinsWithOneCopiedSerialNumberAndNoByPathLinks) {
  RecordedTree tree;
  tree.AddUsbSerial("1-1", "ttyUSB0", Cp2102, "cp210x");
  tree.AddUsbSerial("1-2", "ttyUSB1", Cp2102, "cp210x");
  // The link points at the first port, and that port must refuse it all the same.
  tree.AddSerialLink("by-id", "usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0",
                     "ttyUSB0");
  const std::vector<PortEntry> ports = ListSysfsPorts(tree.root());
  // This one is an ASSERT because the lines below index both entries, which must not happen on a
  // shorter list.
  ASSERT_EQ(ports.size(), 2U);
  EXPECT_EQ(NameToUse(ports[0]), "/dev/ttyUSB0");
  // Each note names the other twin, so the two texts differ although the reason is the same.
  EXPECT_EQ(ports[0].stableNote, "the same serial number as /dev/ttyUSB1: the by-id name is not its own");
  EXPECT_EQ(ports[1].stableNote, "the same serial number as /dev/ttyUSB0: the by-id name is not its own");
}

// An older kernel: the UART's device is the platform's serial8250 itself.
TEST(RecordedPortsTogether, PlatformUartOfAnOlderKernel) {
  RecordedTree tree;
  // The tree is laid out by hand because the device link has to lead to serial8250 itself instead
  // of to a device of the port's own.
  const auto platform = tree.root() / "sys/devices/platform/serial8250";
  const auto tty = platform / "tty/ttyS3";
  // create_symlink makes no parent directories, so each directory that will hold a link has to
  // exist first.
  std::filesystem::create_directories(tty);
  std::filesystem::create_directories(tree.root() / "sys/bus/platform/drivers/serial8250");
  std::filesystem::create_directories(tree.root() / "sys/class/tty");
  // A relative link is resolved from the directory that holds it. Three steps up from
  // sys/devices/platform/serial8250 is sys, and from there the path goes down to the driver.
  std::filesystem::create_symlink("../../../bus/platform/drivers/serial8250", platform / "driver");
  // From tty/ttyS3 three steps up is sys/devices/platform, so this link comes back to the
  // serial8250 directory that contains the port.
  std::filesystem::create_symlink("../../../serial8250", tty / "device");
  std::filesystem::create_symlink("../../devices/platform/serial8250/tty/ttyS3",
                                  tree.root() / "sys/class/tty/ttyS3");
  // Type 14 is printed as NS16550A. The line end is part of the recorded file and must not reach
  // the listing.
  WriteTestFile(tty / "type", "14\n");
  EXPECT_EQ(Listing(tree), "/dev/ttyS3: built-in UART NS16550A; driver serial8250\n");
}

// A choice ends in a port or in a problem: in each case below one of the two texts is empty and
// the other is not.
struct AutoCase {
  const char* what;
  std::function<void(RecordedTree&)> record;
  std::string port;
  std::string problem;
};

class AutoOnRecordedTrees : public testing::TestWithParam<AutoCase> {};

// The choice is made from the list that ListSysfsPorts returns, so these cases also depend on the
// kind and the order that the lister gives each port.
TEST_P(AutoOnRecordedTrees, ChoosesTheOnlyUsbPort) {
  RecordedTree tree;
  tree.AddVirtual("tty1");
  GetParam().record(tree);
  const PortChoice choice = ChooseAutoPort(ListSysfsPorts(tree.root()), {});
  EXPECT_EQ(choice.port, GetParam().port);
  EXPECT_EQ(choice.problem, GetParam().problem);
}

// The cases cover no USB port, one and two. Only a single USB port is chosen; the other outcomes
// leave the port empty and list what was found, so that the user can name one.
INSTANTIATE_TEST_SUITE_P(
    NoneOneTwo, AutoOnRecordedTrees,
    testing::Values(
        AutoCase{"None", [](RecordedTree&) {}, "",
                 "auto: no USB serial port found; no other serial port either"},
        AutoCase{"NoneButAUart", [](RecordedTree& tree) { tree.AddUart("ttyS0", "4", "00:00"); }, "",
                 "auto: no USB serial port found; the other ports: /dev/ttyS0 (built-in UART 16550A)"},
        AutoCase{"One",
                 [](RecordedTree& tree) {
                   // A built-in UART does not compete with the USB port: there are two ports here,
                   // but one USB port, and that one is taken.
                   tree.AddUart("ttyS0", "4", "00:00");
                   tree.AddUsbSerial("1-2", "ttyUSB0", Ch340, "ch341");
                 },
                 "/dev/ttyUSB0", ""},
        AutoCase{"Two",
                 [](RecordedTree& tree) {
                   // The message names the ports in listing order, so ttyACM0 comes first although
                   // it is recorded second.
                   tree.AddUsbSerial("1-2", "ttyUSB0", Ch340, "ch341");
                   tree.AddAcm("1-3", "ttyACM0", Uno);
                 },
                 "",
                 "auto: 2 USB serial ports, name one: /dev/ttyACM0 (USB 2341:0043 Arduino (www.arduino.cc), "
                 "serial 85736323838351F0F0A1), /dev/ttyUSB0 (USB 1a86:7523 USB Serial, no serial number)"}),
    [](const testing::TestParamInfo<AutoCase>& param) { return std::string(param.param.what); });

// The facts the hints stand on, from a recorded /proc and /usr.
TEST(RecordedHostFacts, BrlttyInstalledAndModemManagerRunning) {
  RecordedTree tree;
  // Process numbers above nine million lie past the limit of 4194304 on 64-bit Linux, so they
  // match no process that is really running.
  std::filesystem::create_directories(tree.root() / "proc/9000001");
  WriteTestFile(tree.root() / "proc/9000001/comm", "bash\n");
  // The facts are read once before the two programs are recorded. Without this half a reader that
  // answers true for any tree would pass.
  EXPECT_FALSE(ReadHostFacts(tree.root()).brlttyInstalled);
  EXPECT_FALSE(ReadHostFacts(tree.root()).modemManagerRunning);
  std::filesystem::create_directories(tree.root() / "proc/9000002");
  // The kernel ends comm with a line end, so the reader has to compare the name without it.
  WriteTestFile(tree.root() / "proc/9000002/comm", "ModemManager\n");
  std::filesystem::create_directories(tree.root() / "usr/bin");
  // An empty file is enough: its presence counts, not its contents.
  WriteTestFile(tree.root() / "usr/bin/brltty", "");
  EXPECT_TRUE(ReadHostFacts(tree.root()).brlttyInstalled);
  EXPECT_TRUE(ReadHostFacts(tree.root()).modemManagerRunning);
}

// A process holds a port when one of the links in its fd directory leads to the device. The port
// is given as /dev/ttyUSB0 while the recorded links lead into the tree, so the reader must look
// for the device below the root it is given.
TEST(RecordedHostFacts, HoldersAreTheProcessesWithTheDeviceOpen) {
  RecordedTree tree;
  std::filesystem::create_directories(tree.root() / "dev");
  WriteTestFile(tree.root() / "dev/ttyUSB0", "");
  WriteTestFile(tree.root() / "dev/ttyUSB1", "");
  // Records one process that has a single file open, as descriptor 3. The link target is the full
  // path inside the tree, as a real fd link shows a full path.
  const auto process = [&](const std::string& pid, const std::string& name, const std::string& open) {
    std::filesystem::create_directories(tree.root() / "proc" / pid / "fd");
    WriteTestFile(tree.root() / "proc" / pid / "comm", name + "\n");
    std::filesystem::create_symlink(tree.root() / "dev" / open, tree.root() / "proc" / pid / "fd/3");
  };
  // The higher process number is recorded first, and the expected text is in ascending order, so
  // the result may not depend on the order of creation or of the directory.
  process("9000012", "minicom", "ttyUSB0");
  process("9000003", "screen", "ttyUSB0");
  // This process has the other port open and must be missing from the answer.
  process("9000004", "picocom", "ttyUSB1");
  EXPECT_EQ(HoldersText(PortHolders(tree.root(), "/dev/ttyUSB0")),
            "PID 9000003 (screen), PID 9000012 (minicom)");
}

TEST(RecordedHostFacts, TheLockerOfABusyPortFromTheLockTable) {
  RecordedTree tree;
  std::filesystem::create_directories(tree.root() / "dev");
  WriteTestFile(tree.root() / "dev/ttyACM0", "");
  // The lock table identifies a file by device and inode, not by path. The real numbers of the
  // file just written are needed to build lines that match it.
  struct stat node {};
  ASSERT_EQ(stat((tree.root() / "dev/ttyACM0").c_str(), &node), 0);
  char key[64];
  // Follows the form of /proc/locks: major and minor number in hex with at least two digits, then
  // the inode in decimal. These belong to the file system that holds the file, hence st_dev.
  std::snprintf(key, sizeof key, "%02x:%02x:%lu", major(node.st_dev), minor(node.st_dev),
                static_cast<unsigned long>(node.st_ino));
  std::filesystem::create_directories(tree.root() / "proc/9000007");
  WriteTestFile(tree.root() / "proc/9000007/comm", "picocom\n");
  WriteTestFile(tree.root() / "proc/locks", std::string("1: POSIX  ADVISORY  WRITE 9000005 ") + key +
                                                " 0 EOF\n2: FLOCK  ADVISORY  WRITE 9000006 00:05:1 0 EOF\n"
                                                "3: FLOCK  ADVISORY  WRITE 9000007 " +
                                                key +
                                                " 0 EOF\n"
                                                "3: -> FLOCK  ADVISORY  WRITE 9000008 " +
                                                key +
                                                " 0 EOF\n"
                                                // The same program's lock through a second open file.
                                                "4: FLOCK  ADVISORY  WRITE 9000007 " +
                                                key + " 0 EOF\n");
  EXPECT_EQ(HoldersText(LockHolders(tree.root(), "/dev/ttyACM0")), "PID 9000007 (picocom)");
}

std::vector<std::string> Listed(const std::vector<PortEntry>& ports) {
  std::vector<std::string> devices;
  for (const PortEntry& port : ports) devices.push_back(port.device);
  return devices;
}

// A file that is missing or empty gives an empty string, because getline then leaves the line
// empty. The caller below relies on this for ports without a type file.
std::string FirstLineOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// This machine: every ttyS with a device and a UART in it is listed, and
// no virtual console.
TEST(ThisMachinesPorts, EveryUartAndNoConsole) {
  const std::vector<std::string> listed = Listed(ListHostPorts());
  std::error_code error;
  // With the error code a missing /sys/class/tty gives an empty walk instead of an exception, and
  // the test then has nothing to check.
  for (const auto& tty : std::filesystem::directory_iterator("/sys/class/tty", error)) {
    const std::string name = tty.path().filename().string();
    const bool listedHere = std::find(listed.begin(), listed.end(), "/dev/" + name) != listed.end();
    // regex_match needs the whole name to fit, so tty and tty12 match the pattern but ttyS0 and
    // ttyUSB0 do not.
    if (std::regex_match(name, std::regex("tty[0-9]*|console|ptmx"))) {
      EXPECT_FALSE(listedHere) << name;
    }
    const std::string type = FirstLineOf(tty.path() / "type");
    // The demand goes one way: a ttyS port with a device and a type other than 0 must be listed.
    // Nothing is said about other ports, since they differ between machines.
    if (name.starts_with("ttyS") && std::filesystem::exists(tty.path() / "device") && !type.empty() &&
        type != "0") {
      EXPECT_TRUE(listedHere) << name;
    }
  }
}

TEST(ThisMachinesPorts, AutoFindsNoUsbPortHere) {
  // GTEST_SKIP returns from the test at the first USB port, because the expectations below hold
  // only on a machine without one.
  for (const PortEntry& port : ListHostPorts())
    if (port.kind == PortKind::Usb) GTEST_SKIP() << "this machine has a USB serial port";
  const PortChoice choice = ResolvePortName("auto");
  EXPECT_EQ(choice.port, "");
  // Only the start of the message is compared; its end names the other ports of the machine the
  // test runs on.
  EXPECT_TRUE(choice.problem.starts_with("auto: no USB serial port found")) << choice.problem;
}

// Only "auto" in lower case starts a search. "Auto" is passed on as if it were a port's own name.
TEST(ThisMachinesPorts, OtherNamesStayAsGiven) {
  EXPECT_EQ(ResolvePortName("/dev/ttyS0").port, "/dev/ttyS0");
  EXPECT_EQ(ResolvePortName("Auto").port, "Auto");
}

}  // namespace
