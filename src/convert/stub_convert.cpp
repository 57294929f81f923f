// Placeholder bodies until the conversion lands; delete with it.
#include "convert/conversion_run.h"
#include "convert/hex_record.h"
#include "convert/kit_writer.h"
#include "driver/command_line.h"

// The five functions that give text or a number return empty views and zero, whatever they are
// handed.
std::string_view PieceOf(std::string_view, std::size_t, std::size_t) { return {}; }
std::string_view LengthField(std::string_view) { return {}; }
std::string_view AddressField(std::string_view) { return {}; }
std::string_view DataPair(std::string_view, int) { return {}; }
// A length of zero is what ConvertRecordLine takes as the end of the data, so the loop writes no
// KIT line.
std::int16_t DecodeHexPair(std::string_view) { return 0; }
void CloseKitLine(std::string_view) {}
void WriteKitAddress(std::string_view) {}
void CollectKitData(std::string_view, std::int16_t) {}
void AskEcho() {}
void ConvertRecords() {}
void EchoRecord(std::string_view) {}
void ScrollEchoWindow() {}
void FinishConversion() {}
int RunCommandLine(int, char**) { return 2; }
