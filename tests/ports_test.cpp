// The rules over what the host tells of its ports: who may open one and
// what helps, the likely causes of a port that comes and goes, the order of
// names, the lines of --ports and the choice of `auto`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_test_files.h"
#include "ports/auto_port.h"
#include "ports/device_ids.h"
#include "ports/port_access.h"
#include "ports/port_hints.h"
#include "ports/port_lines.h"
#include "ports/port_order.h"

namespace {

// The numbers are stand-alone test values. JudgeAccess gets the group names beside them, so the
// groups of the machine that runs the test play no part.
constexpr unsigned Dialout = 20;
constexpr unsigned Plugdev = 46;

// The first list is what the group database says, the second what the running session has; the
// result takes them the other way round. The two differ when a user was added to a group after
// logging in: Alice({1000, Dialout}, {1000}) is that case. The last two values name the group that
// this system uses for serial ports.
UserFacts Alice(std::vector<unsigned> member, std::vector<unsigned> now) {
  return {1000, "alice", std::move(now), std::move(member), "dialout", Dialout};
}

// A device node, a user, and the two texts the judgement must give. The node's values are whether
// the system lets the user open it, the owner's and the group's number, the mode in octal, and the
// names of owner and group.
struct AccessCase {
  const char* what;
  NodeFacts node;
  UserFacts user;
  std::string reason;
  std::string fix;
};

// Stateless; the name is shared with the plain parameters below so that a failure shows which way
// in was refused.
class PortAccessRules : public testing::TestWithParam<AccessCase> {};

// The cases here are all refusals with a known cause, so both flags have one fixed value for the
// whole table and are not part of a case.
TEST_P(PortAccessRules, NameTheReasonAndTheFix) {
  const PortAccess access = JudgeAccess("/dev/ttyUSB0", GetParam().node, GetParam().user);
  EXPECT_TRUE(access.known);
  EXPECT_FALSE(access.mayOpen);
  EXPECT_EQ(access.reason, GetParam().reason);
  EXPECT_EQ(access.fix, GetParam().fix);
  // Checked in each case on top of the exact text, so that a case added later can't bring in
  // advice to join the group root, which would give far more than a port.
  EXPECT_EQ(access.fix.find("usermod -aG root"), std::string::npos);
}

// The fix follows from who could open the node. Mode 0660 with group dialout or plugdev needs
// membership alone. Mode 0640 gives the group no write, so joining wouldn't help and the node has
// to change. After such a change Alice still has to join dialout if she isn't in it:
// RootsAloneMode600 ends with usermod, while AGroupWithoutWrite, where she is a member, does not.
// With no serial group known, chown is left, and on her own node a chmod is enough.
INSTANTIATE_TEST_SUITE_P(
    EachWayIn, PortAccessRules,
    testing::Values(
        AccessCase{"NotInTheGroup",
                   {false, 0, Dialout, 0660, "root", "dialout"},
                   Alice({1000}, {1000}),
                   "not in group dialout",
                   "sudo usermod -aG dialout alice, then log in again"},
        AccessCase{"InTheGroupSinceTheLastLogin",
                   {false, 0, Dialout, 0660, "root", "dialout"},
                   Alice({1000, Dialout}, {1000}),
                   "in group dialout only since you last logged in",
                   "log in again (or run newgrp dialout)"},
        AccessCase{"AnotherGroupWithReadAndWrite",
                   {false, 0, Plugdev, 0660, "root", "plugdev"},
                   Alice({1000, Dialout}, {1000, Dialout}),
                   "not in group plugdev",
                   "sudo usermod -aG plugdev alice, then log in again"},
        // Mode 600: no group may open it, so none is to be joined.
        AccessCase{
            "RootsAloneMode600",
            {false, 0, 0, 0600, "root", "root"},
            Alice({1000}, {1000}),
            "only root may open it (root:root, mode 600)",
            "sudo chgrp dialout /dev/ttyUSB0 && sudo chmod g+rw /dev/ttyUSB0 (a udev rule with "
            "GROUP=\"dialout\", MODE=\"0660\" keeps it so), then sudo usermod -aG dialout alice and log in "
            "again"},
        AccessCase{"RootsGroupIsNeverToBeJoined",
                   {false, 0, 0, 0660, "root", "root"},
                   Alice({1000, Dialout}, {1000, Dialout}),
                   "only root may open it (root:root, mode 660)",
                   "sudo chgrp dialout /dev/ttyUSB0 && sudo chmod g+rw /dev/ttyUSB0 (a udev rule with "
                   "GROUP=\"dialout\", MODE=\"0660\" keeps it so)"},
        AccessCase{"AGroupWithoutWrite",
                   {false, 0, Dialout, 0640, "root", "dialout"},
                   Alice({1000, Dialout}, {1000, Dialout}),
                   "only root may open it (root:dialout, mode 640)",
                   "sudo chgrp dialout /dev/ttyUSB0 && sudo chmod g+rw /dev/ttyUSB0 (a udev rule with "
                   "GROUP=\"dialout\", MODE=\"0660\" keeps it so)"},
        AccessCase{"NoSerialGroupOnThisSystem",
                   {false, 0, 0, 0600, "root", "root"},
                   {1000, "alice", {1000}, {1000}, "", 0},
                   "only root may open it (root:root, mode 600)",
                   "sudo chown alice /dev/ttyUSB0 (until it is made again)"},
        AccessCase{"YoursWithoutWrite",
                   {false, 1000, 1000, 0400, "alice", "alice"},
                   Alice({1000}, {1000}),
                   "it is yours but has mode 400",
                   "chmod u+rw /dev/ttyUSB0"}),
    [](const testing::TestParamInfo<AccessCase>& param) { return std::string(param.param.what); });

// The system's own answer, the first value, outweighs the mode bits: by 0600 root:root alone Alice
// would be refused. This leaves room for rights that the mode doesn't show, such as access lists.
TEST(PortAccessRules, WhatTheSystemAllowsIsAllowed) {
  const PortAccess access =
      JudgeAccess("/dev/ttyUSB0", {true, 0, 0, 0600, "root", "root"}, Alice({1000}, {1000}));
  EXPECT_TRUE(access.mayOpen);
  EXPECT_EQ(access.reason, "");
}

// The ids are those of a CH340 whatever driver is given, which lets the hint tests vary the driver
// alone. Access is left as it is by default, and the line then says nothing on whether the port
// may be opened.
PortEntry UsbPort(const std::string& device, const std::string& driver) {
  PortEntry port;
  port.device = device;
  port.kind = PortKind::Usb;
  port.usb = {"1a86", "7523", "", "USB Serial", "", "00"};
  port.driver = driver;
  return port;
}

// Two things must meet for this hint: brltty is installed, the first of the two facts, and the
// port's driver is one whose adapters it takes. ch341 and cp210x get one hint, ftdi_sio none.
// MissingPortHints covers the case where the port has already gone and there is no driver to go
// by, so it rests on the fact alone.
TEST(PortHints, BrlttyForTheAdaptersItTakes) {
  const HostFacts brltty{true, false};
  EXPECT_EQ(PortHints(UsbPort("/dev/ttyUSB0", "ch341"), brltty),
            std::vector<std::string>{
                "if this port disappears a moment after it is plugged in, brltty is taking it: "
                "sudo apt remove brltty, then plug the adapter in again"});
  EXPECT_EQ(PortHints(UsbPort("/dev/ttyUSB0", "cp210x"), brltty).size(), 1U);
  EXPECT_TRUE(PortHints(UsbPort("/dev/ttyUSB0", "ftdi_sio"), brltty).empty());
  EXPECT_TRUE(PortHints(UsbPort("/dev/ttyUSB0", "ch341"), HostFacts{}).empty());
  EXPECT_EQ(MissingPortHints(brltty),
            std::vector<std::string>{
                "brltty is installed and takes CH340 and CP210x adapters for braille displays: "
                "sudo apt remove brltty, then plug the adapter in again"});
  EXPECT_TRUE(MissingPortHints(HostFacts{false, true}).empty());
}

// The mirror of the brltty test: the second fact is set and the driver must be cdc_acm. The two
// last lines change one condition each, so neither is enough by itself.
TEST(PortHints, ModemManagerForAcmPortsWhileItRuns) {
  const HostFacts modemManager{false, true};
  EXPECT_EQ(
      PortHints(UsbPort("/dev/ttyACM0", "cdc_acm"), modemManager),
      std::vector<std::string>{"ModemManager probes new ttyACM ports with AT commands for a while: wait for "
                               "it, or sudo systemctl disable --now ModemManager"});
  EXPECT_TRUE(PortHints(UsbPort("/dev/ttyACM0", "cdc_acm"), HostFacts{true, false}).empty());
  EXPECT_TRUE(PortHints(UsbPort("/dev/ttyUSB0", "ch341"), modemManager).empty());
}

// A run of digits is compared as a number, the rest as text. A name that is the start of another
// comes first, as COM1 does before COM1A. Equal names must give false both ways, because a sort
// needs a strict order.
TEST(NaturalOrder, NumbersCountedNotSpelled) {
  EXPECT_TRUE(NaturallyBefore("/dev/ttyUSB2", "/dev/ttyUSB10"));
  EXPECT_FALSE(NaturallyBefore("/dev/ttyUSB10", "/dev/ttyUSB2"));
  EXPECT_TRUE(NaturallyBefore("COM9", "COM10"));
  EXPECT_TRUE(NaturallyBefore("/dev/ttyACM0", "/dev/ttyUSB0"));
  EXPECT_TRUE(NaturallyBefore("COM1", "COM1A"));
  EXPECT_FALSE(NaturallyBefore("COM1", "COM1"));
}

// The access values are known, may open, reason and fix. The first line holds the state of the
// port, and what the user can do goes under it with an indent: reason and fix joined by a colon,
// then the hints.
TEST(PortLines, AccessHoldersAndHintsUnderTheLine) {
  PortEntry port = UsbPort("/dev/ttyUSB0", "ch341");
  port.stableName = "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0";
  port.access = {true, false, "not in group dialout", "sudo usermod -aG dialout alice, then log in again"};
  port.holders = {{812, "ModemManager"}, {4242, "minicom"}};
  port.hints = {"a hint"};
  EXPECT_EQ(
      PortLines(port),
      "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0 (/dev/ttyUSB0): USB 1a86:7523 USB Serial, no serial "
      "number; driver ch341; you may not open it; in use by PID 812 (ModemManager), PID 4242 (minicom)\n"
      "  not in group dialout: sudo usermod -aG dialout alice, then log in again\n"
      "  a hint\n");
  // The same entry is used again with access granted and the lists emptied. The reason line, the
  // "in use by" part and the hint must all vanish without leaving a separator behind.
  port.access = {true, true, {}, {}};
  port.holders.clear();
  port.hints.clear();
  EXPECT_EQ(
      PortLines(port),
      "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0 (/dev/ttyUSB0): USB 1a86:7523 USB Serial, no serial "
      "number; driver ch341; you may open it\n");
}

// A device's descriptors and a process's name are the outside world's:
// nothing in them reaches the terminal as a control.
TEST(PortLines, ControlsInWhatDevicesAndProcessesSayAreShownAsQuestionMarks) {
  PortEntry port = UsbPort("/dev/ttyUSB0", "ch341");
  // The escape byte alone is replaced. The "[2J" after it is ordinary text and stays, harmless
  // without its lead.
  port.usb.maker = "Evil\x1b[2J";
  // The text is in two pieces because a hex escape in C++ takes all hex digits that follow:
  // "\x9b31" would be read as one number. The bytes c2 9b are UTF-8 for a single control
  // character, U+009B, and so give one question mark, not two. 7f, the delete character, gives the
  // other.
  port.usb.product =
      "Adapter\xc2\x9b"
      "31m\x7f";
  port.usb.serial = "\xc3\xa9t\xc3\xa9";  // UTF-8 letters stay
  port.holders = {{7, "bad\rname"}};
  EXPECT_EQ(
      PortLines(port),
      "/dev/ttyUSB0: USB 1a86:7523 Evil?[2J Adapter?31m?, serial \xc3\xa9t\xc3\xa9; driver ch341; in use by "
      "PID 7 (bad?name)\n");
}

// Hints about a missing USB port are printed when the list has no USB port, whether it is empty or
// holds others. With a UART present the extra line "no USB serial port found" explains why they
// are there; without hints that line is dropped as well. A USB port in the list suppresses them.
TEST(PortLines, NoUsbPortGivesTheHintsForOne) {
  PortEntry uart;
  uart.device = "/dev/ttyS0";
  uart.kind = PortKind::BuiltIn;
  uart.detail = "UART 16550A";
  EXPECT_EQ(PortListing({}, {"hint"}), "no serial port found\n  hint\n");
  EXPECT_EQ(PortListing({uart}, {"hint"}),
            "/dev/ttyS0: built-in UART 16550A\nno USB serial port found\n  hint\n");
  EXPECT_EQ(PortListing({uart}, {}), "/dev/ttyS0: built-in UART 16550A\n");
  EXPECT_EQ(PortListing({UsbPort("/dev/ttyUSB0", "ch341")}, {"hint"}),
            "/dev/ttyUSB0: USB 1a86:7523 USB Serial, no serial number; driver ch341\n");
}

// The hints follow the list of other ports after a semicolon, in the one line of the problem. When
// a port is found, what describes it by its ids and texts, without the driver, for use in a
// message.
TEST(AutoPort, NoneCarriesTheHints) {
  EXPECT_EQ(ChooseAutoPort({}, {"brltty is installed"}).problem,
            "auto: no USB serial port found; no other serial port either; brltty is installed");
  const PortChoice one = ChooseAutoPort({UsbPort("/dev/ttyUSB3", "ch341")}, {"brltty is installed"});
  EXPECT_EQ(one.port, "/dev/ttyUSB3");
  EXPECT_EQ(one.what, "USB 1a86:7523 USB Serial, no serial number");
}

// The two ids that Windows gives for a port and what must be read from them. For kinds other than
// USB the three texts are empty.
struct DeviceIdCase {
  const char* hardwareId;
  const char* instanceId;
  PortKind kind;
  std::string vendorId;
  std::string productId;
  std::string serial;
};

// The vendor and product ids come out in lower case, to match those of Linux. The last part of a
// USB instance id is the serial number unless it contains an ampersand: Windows makes up such
// values, here 5&2B3C4D5&0&2, for devices that report none. The FTDI driver has its own form, with
// plus signs and a channel letter after the serial number, so A50285BIA gives A50285BI.
TEST(WindowsDeviceIds, BusIdsAndSerialNumber) {
  const DeviceIdCase cases[] = {
      {"USB\\VID_1A86&PID_7523&REV_0254", "USB\\VID_1A86&PID_7523\\5&2B3C4D5&0&2", PortKind::Usb, "1a86",
       "7523", ""},
      {"USB\\VID_2341&PID_0043&REV_0001", "USB\\VID_2341&PID_0043\\85736323838351F0F0A1", PortKind::Usb,
       "2341", "0043", "85736323838351F0F0A1"},
      {"FTDIBUS\\COMPORT&VID_0403&PID_6001", "FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", PortKind::Usb,
       "0403", "6001", "A50285BI"},
      {"BTHENUM\\{00001101-0000-1000-8000-00805f9b34fb}_LOCALMFG&0002", "BTHENUM\\{00001101}\\7&1&0",
       PortKind::Bluetooth, "", "", ""},
      {"ACPI\\PNP0501", "ACPI\\PNP0501\\1", PortKind::BuiltIn, "", "", ""},
      {"ROOT\\COM0COM", "ROOT\\COM0COM\\0000", PortKind::Other, "", "", ""},
  };
  for (const DeviceIdCase& each : cases) {
    // Made anew in each round, so ids read from one case can't pass for those of the next, where
    // some must stay empty.
    UsbIdentity usb;
    ReadUsbIds(each.hardwareId, usb);
    EXPECT_EQ(KindOfDevice(each.hardwareId, each.instanceId), each.kind) << each.hardwareId;
    EXPECT_EQ(usb.vendorId, each.vendorId) << each.hardwareId;
    EXPECT_EQ(usb.productId, each.productId) << each.hardwareId;
    EXPECT_EQ(SerialOfInstanceId(each.instanceId), each.serial) << each.instanceId;
  }
}

// With no product text the line shows the detail in its place, after the maker and a comma. The
// detail is printed as it is, although it repeats the port's name.
TEST(WindowsDeviceIds, AComPortLine) {
  PortEntry port;
  port.device = "COM12";
  port.kind = PortKind::Usb;
  port.usb = {"1a86", "7523", "wch.cn", "", "", ""};
  port.detail = "USB-SERIAL CH340 (COM12)";
  port.driver = "CH341SER_A64";
  EXPECT_EQ(PortLines(port),
            "COM12: USB 1a86:7523 wch.cn, USB-SERIAL CH340 (COM12), no serial number; driver CH341SER_A64\n");
}

// The command lists the real ports of the machine, so nothing is said about the content: there is
// at least one line, if just "no serial port found", and it ends in a newline. A refusal has
// status 2 and must leave the standard output empty, so that a script doesn't take part of a
// listing for a result.
TEST(PortsCommand, ListsAndTakesNothingElse) {
  const CommandOutcome listed = RunHex2kit({"--ports"});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.err, "");
  ASSERT_FALSE(listed.out.empty());
  EXPECT_EQ(listed.out.back(), '\n');
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--ports", "PROG.HEX"},
                                                {"--ports", "-o", "X.KIT"},
                                                {"--ports", "--check"}}) {
    const CommandOutcome refused = RunHex2kit(wrong);
    EXPECT_EQ(refused.status, 2) << wrong[1];
    EXPECT_EQ(refused.out, "") << wrong[1];
  }
}

}  // namespace
