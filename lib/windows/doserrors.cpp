/*
 * Maps an error number to a Swedish message by a linear search through a constant table.
 * DosErrorText reduces its argument to one byte, returns the matching entry and otherwise falls
 * back on kUnknownError. No state is kept, so calls may come in any order, even before
 * InitDosErrorTexts.
 */
#include "lib/windows/doserrors.h"

#include <string_view>

#include "platform/codepage.h"

namespace velta {

using namespace velta::literals;

namespace {

// Shares its name with a struct in frames.cpp, where `code` is a Word; the unnamed namespaces keep
// the two apart. Here `code` is an int, like the masked value it is compared with.
struct ErrorText {
  int code;
  std::string_view text;
};

// Stands for the codes the table skips, such as 14, 37 to 49 and 81. It differs from the entry for
// code 1, whose text carries the number in brackets.
constexpr std::string_view kUnknownError = "Ett okänt fel har uppstått"_cp437;

// Codes 1..88 are DOS error codes, 100..106 the run-time library's I/O
// errors and 150..162 its numbers for the DOS critical errors 19..31.
constexpr ErrorText kErrorTexts[] = {
    {1, "Okänt fel har uppstått (1)"_cp437},
    {2, "Hittar ingen fil"_cp437},
    {3, "Hittar inte katalogen"_cp437},
    {4, "För många öppnade filer"_cp437},
    {5, "Tillstånd saknas"_cp437},
    {6, "Fel hantering"_cp437},
    {7, "Minnesblock förstört"_cp437},
    {8, "Minnet slut"_cp437},
    {9, "Fel minnesblocksadress"_cp437},
    {10, "Fel omgivning"_cp437},
    {11, "Fel format"_cp437},
    {12, "Fel åtkomstkod"_cp437},
    {13, "Fel på data"_cp437},
    {15, "Fel enhet"_cp437},
    {16, "Kan inte ta bort nuvarande katalog"_cp437},
    {17, "Inte samma enhet"_cp437},
    {18, "Inga fler filer"_cp437},
    {19, "Enheten är skrivskyddad"_cp437},
    {20, "Okänd enhet"_cp437},
    {21, "Diskettenheten är inte klar"_cp437},
    {22, "Okänt kommando"_cp437},
    {23, "Datafel"_cp437},
    {24, "Fel strukturlängd"_cp437},
    {25, "Sökningsfel"_cp437},
    {26, "Okänt medium"_cp437},
    {27, "Hittar inte sektorn"_cp437},
    {28, "Printerpappret slut"_cp437},
    {29, "Skrivfel"_cp437},
    {30, "Läsfel"_cp437},
    {31, "Allmänt fel"_cp437},
    {32, "Överträdelse på delad enhet"_cp437},
    {33, "Överträdelse på låst enhet"_cp437},
    {34, "Felaktigt byte av enhet"_cp437},
    {35, "FCB är inte tillgänglig"_cp437},
    {36, "Ingen plats i delad buffert"_cp437},
    {50, "Nätverksförfrågan är inte möjlig"_cp437},
    {51, "Yttre datorn är inte klar"_cp437},
    {52, "Dubblerat namn i nätverket"_cp437},
    {53, "Kan inte hitta nätverksnamnet"_cp437},
    {54, "Nätverket upptaget"_cp437},
    {55, "Nätverksenheten finns inte längre"_cp437},
    {56, "Nätverkets BIOS-kommandogräns nådd"_cp437},
    {57, "Hårdvarufel på nätverkskopplingen"_cp437},
    {58, "Felaktigt svar från nätverket"_cp437},
    {59, "Oväntat nätverksfel"_cp437},
    {60, "Inkompatibel yttre koppling"_cp437},
    {61, "Skrivarkön är full"_cp437},
    {62, "Skrivarkön är inte full"_cp437},
    {63, "Utskriftsfilen är borttagen (minnet är slut)"_cp437},
    {64, "Nätverksnamnet borttaget"_cp437},
    {65, "Tillstånd saknas"_cp437},
    {66, "Fel typ av nätverksenhet"_cp437},
    {67, "Kan inte hitta nätverksnamnet"_cp437},
    {68, "Nätverksnamnets gräns nådd"_cp437},
    {69, "Nätverkets BIOS-sessiongräns nådd"_cp437},
    {70, "Tillfällig paus"_cp437},
    {71, "Nätverksförfrågan är inte accepterad"_cp437},
    {72, "Skriv eller Disk-omdirigering tillfälligt stoppad"_cp437},
    {80, "Filen finns redan"_cp437},
    {82, "Kan inte skapa katalog"_cp437},
    {83, "Kritiskt fel"_cp437},
    {84, "För många omdirigeringar"_cp437},
    {85, "Dubblerad omdirigering"_cp437},
    {86, "Fel lösen"_cp437},
    {87, "Felaktig parameter"_cp437},
    {88, "Fel på näverksenhet"_cp437},
    {100, "Läsfel på enheten"_cp437},
    {101, "Enheten är full"_cp437},
    {102, "Okänt fel (2)"_cp437},
    {103, "Filen är inte öppnad"_cp437},
    {104, "Filen är inte öppnad för läsning"_cp437},
    {105, "Filen är inte öppnad för skrivning"_cp437},
    {106, "Ogiltigt numeriskt format"_cp437},
    {150, "Enheten är skrivskyddad"_cp437},
    {151, "Okänd enhet"_cp437},
    {152, "Diskettenheten är inte klar"_cp437},
    {153, "Okänt kommando"_cp437},
    {154, "Datafel"_cp437},
    {155, "Fel strukturlängd"_cp437},
    {156, "Sökningsfel"_cp437},
    {157, "Okänt medium"_cp437},
    {158, "Hittar inte sektorn"_cp437},
    {159, "Skrivarpappret slut"_cp437},
    {160, "Skrivfel"_cp437},
    {161, "Läsfel"_cp437},
    {162, "Hårdvarufel"_cp437},
};

}  // namespace

// The first match wins, so a second entry for the same code would never be found; the order of the
// table otherwise has no effect on the result. The caller gets its own copy, whose bytes are code
// page 437 and have to be written out as such.
std::string DosErrorText(int code) {
  // 406 is 256 + 150 and finds entry 150; -1 becomes 255 and finds none.
  const int lowByte = code & 0xFF;
  for (const auto& e : kErrorTexts)
    if (e.code == lowByte) return std::string(e.text);
  // Zero ends here too, as it has no entry, so callers have to test for success before they ask
  // for a text.
  return std::string(kUnknownError);
}

void InitDosErrorTexts() {}

}  // namespace velta
