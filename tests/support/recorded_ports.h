// Recorded device trees: the sysfs entries and /dev/serial links of serial
// ports, made in a scratch directory in the shape the kernel and udev give
// them, for the listing to read as it reads the machine's own.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "scratch_directory.h"

struct UsbDescriptors {
  std::string vendorId;
  std::string productId;
  std::string maker;
  std::string product;
  std::string serial;  // none when empty
};

class RecordedTree {
 public:
  const std::filesystem::path& root() const { return directory_.path(); }

  // A USB serial converter (ttyUSB): interface, then a usb-serial port
  // device, then the tty. `socket` is the device's place on the bus, "1-2".
  void AddUsbSerial(const std::string& socket, const std::string& tty, const UsbDescriptors& usb,
                    const std::string& driver) {
    const auto interface = UsbDevice(socket, usb) / (socket + ":1.0");
    Interface(interface, driver);
    const auto port = interface / tty;
    Link(port / "driver", Sys() / "bus/usb-serial/drivers" / (driver + "-uart"));
    Tty(port / "tty" / tty, port);
  }

  // A CDC-ACM board (ttyACM): the tty straight below the interface.
  void AddAcm(const std::string& socket, const std::string& tty, const UsbDescriptors& usb) {
    const auto interface = UsbDevice(socket, usb) / (socket + ":1.0");
    Interface(interface, "cdc_acm");
    Tty(interface / "tty" / tty, interface);
  }

  // A UART of the serial core as newer kernels show it: its device a port
  // of the serial-base bus, below the UART's own device. Type 0: no UART.
  void AddUart(const std::string& tty, const std::string& type, const std::string& place) {
    const auto uart = Sys() / "devices/pnp0" / place;
    Link(uart / "driver", Sys() / "bus/pnp/drivers/serial");
    Link(uart / "subsystem", Sys() / "bus/pnp");
    const auto controller = uart / (place + ":0");
    const auto port = controller / (place + ":0.0");
    for (const auto& base : {controller, port}) Link(base / "subsystem", Sys() / "bus/serial-base");
    Link(port / "driver", Sys() / "bus/serial-base/drivers/port");
    const auto ttyDirectory = port / "tty" / tty;
    Tty(ttyDirectory, port);
    WriteTestFile(ttyDirectory / "type", type + "\n");
  }

  // A Bluetooth serial link, below its adapter on USB.
  void AddRfcomm(const std::string& tty) {
    const auto adapter = UsbDevice("1-9", {"8087", "0029", "", "", ""}) / "1-9:1.0" / "bluetooth" / "hci0";
    Link(adapter / "subsystem", Sys() / "class/bluetooth");
    Tty(adapter / tty, adapter);
  }

  // A virtual console or the pseudo-terminal multiplexer: no device.
  void AddVirtual(const std::string& tty) {
    const auto directory = Sys() / "devices/virtual/tty" / tty;
    std::filesystem::create_directories(directory);
    WriteTestFile(directory / "dev", "4:1\n");
    Link(Sys() / "class/tty" / tty, directory);
  }

  // udev's link in /dev/serial/by-id or by-path.
  void AddSerialLink(const std::string& folder, const std::string& name, const std::string& tty) {
    const auto link = root() / "dev/serial" / folder / name;
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink("../../" + tty, link);
  }

 private:
  std::filesystem::path Sys() const { return root() / "sys"; }

  // A relative link, as sysfs makes them.
  void Link(const std::filesystem::path& link, const std::filesystem::path& target) const {
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_directories(target);
    std::filesystem::create_symlink(std::filesystem::relative(target, link.parent_path()), link);
  }

  std::filesystem::path UsbDevice(const std::string& socket, const UsbDescriptors& usb) const {
    const auto device = Sys() / "devices/pci0000:00/0000:00:14.0/usb1" / socket;
    std::filesystem::create_directories(device);
    const std::pair<const char*, const std::string*> attributes[] = {{"idVendor", &usb.vendorId},
                                                                     {"idProduct", &usb.productId},
                                                                     {"manufacturer", &usb.maker},
                                                                     {"product", &usb.product},
                                                                     {"serial", &usb.serial}};
    for (const auto& [name, value] : attributes)
      if (!value->empty()) WriteTestFile(device / name, *value + "\n");
    return device;
  }

  void Interface(const std::filesystem::path& interface, const std::string& driver) const {
    std::filesystem::create_directories(interface);
    WriteTestFile(interface / "bInterfaceNumber", "00\n");
    Link(interface / "driver", Sys() / "bus/usb/drivers" / driver);
  }

  void Tty(const std::filesystem::path& directory, const std::filesystem::path& device) const {
    std::filesystem::create_directories(directory);
    WriteTestFile(directory / "uevent",
                  "MAJOR=188\nMINOR=0\nDEVNAME=" + directory.filename().string() + "\n");
    Link(directory / "device", device);
    Link(Sys() / "class/tty" / directory.filename(), directory);
  }

  ScratchDirectory directory_;
};
