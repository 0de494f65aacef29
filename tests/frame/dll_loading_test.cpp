// Orvane.dll as a Windows host sees it: loaded by name, exports found by name
// and by ordinal, and its export and import tables read from the loaded image.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// In ordinal order (1, 2, ...), from src/exports/exports.list.
const char* const kExports[] = {
#define ORV_EXPORT(name, ordinal) #name,
#include "orvane_exports.inc"
#undef ORV_EXPORT
};
// Ordinal k is looked up as kExports[k - 1] below, so the included list must stay in ordinal order
// with no gaps for the name and ordinal checks to agree.
constexpr uint32_t kExportCount = sizeof kExports / sizeof kExports[0];

// Each test gets its own LoadLibrary reference in SetUp and drops it in TearDown; the image is
// read straight from memory, where every RVA is an offset from the module handle.
class LoadedDll : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA("Orvane.dll");
    ASSERT_NE(module_, nullptr) << "LoadLibrary failed: " << GetLastError();
  }
  void TearDown() override {
    // The guard is needed because a failed ASSERT in SetUp still lets TearDown run, here with a
    // null handle.
    if (module_) FreeLibrary(module_);
  }
  // A loaded module's handle is its load address, so adding an RVA to it gives a valid pointer
  // into the image.
  const uint8_t* base() const { return reinterpret_cast<const uint8_t*>(module_); }
  // Reads the headers in the 64-bit layout, so these checks expect a 64-bit image.
  const IMAGE_NT_HEADERS64* headers() const {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base());
    return reinterpret_cast<const IMAGE_NT_HEADERS64*>(base() + dos->e_lfanew);
  }
  const IMAGE_DATA_DIRECTORY& directory(int entry) const {
    return headers()->OptionalHeader.DataDirectory[entry];
  }
  // Finds the section whose virtual range holds the RVA and reports its execute flag; an RVA
  // inside no section gives false.
  bool isInExecutableSection(uint32_t rva) const {
    const IMAGE_NT_HEADERS64* nt = headers();
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (int s = 0; s < nt->FileHeader.NumberOfSections; ++s, ++section) {
      if (rva >= section->VirtualAddress &&
          rva < section->VirtualAddress + section->Misc.VirtualSize)
        return (section->Characteristics & IMAGE_SCN_MEM_EXECUTE) != 0;
    }
    return false;
  }
  HMODULE module_ = nullptr;
};

TEST_F(LoadedDll, FindsEveryExportByNameAndByTheSameOrdinal) {
  for (uint32_t ordinal = 1; ordinal <= kExportCount; ++ordinal) {
    FARPROC byName = GetProcAddress(module_, kExports[ordinal - 1]);
    FARPROC byOrdinal = GetProcAddress(module_, MAKEINTRESOURCEA(ordinal));
    ASSERT_NE(byName, nullptr) << kExports[ordinal - 1];
    EXPECT_EQ(byName, byOrdinal) << kExports[ordinal - 1];
  }
  // One past the last ordinal must resolve to nothing, so no export exists beyond the list.
  EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(kExportCount + 1)), nullptr);
}

TEST_F(LoadedDll, ExportTableHoldsTheListedFunctionsAndNothingElse) {
  const IMAGE_DATA_DIRECTORY& dir = directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
  ASSERT_NE(dir.VirtualAddress, 0u);
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base() + dir.VirtualAddress);
  EXPECT_EQ(exports->Base, 1u);
  ASSERT_EQ(exports->NumberOfFunctions, kExportCount);
  ASSERT_EQ(exports->NumberOfNames, kExportCount);
  const auto* names = reinterpret_cast<const uint32_t*>(base() + exports->AddressOfNames);
  const auto* nameOrdinals = reinterpret_cast<const uint16_t*>(base() + exports->AddressOfNameOrdinals);
  const auto* functions = reinterpret_cast<const uint32_t*>(base() + exports->AddressOfFunctions);
  for (uint32_t i = 0; i < kExportCount; ++i) {
    const std::string name = reinterpret_cast<const char*>(base() + names[i]);
    // Name ordinals are stored unbiased, so Base is added here but not when indexing functions
    // below; a stored 0, for example, means ordinal 1 and functions[0].
    const uint32_t ordinal = nameOrdinals[i] + exports->Base;
    ASSERT_GE(ordinal, 1u);
    ASSERT_LE(ordinal, kExportCount);
    EXPECT_EQ(name, kExports[ordinal - 1]);
    const uint32_t rva = functions[nameOrdinals[i]];
    // A forwarder or data would not point into code.
    EXPECT_TRUE(isInExecutableSection(rva)) << name << " is not code";
  }
}

TEST_F(LoadedDll, ImportsOnlyWindowsSystemLibraries) {
  const IMAGE_DATA_DIRECTORY& dir = directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
  ASSERT_NE(dir.VirtualAddress, 0u);
  const auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base() + dir.VirtualAddress);
  std::vector<std::string> imported;
  // The descriptor array ends at an entry whose Name is zero.
  for (; import->Name != 0; ++import) {
    std::string name = reinterpret_cast<const char*>(base() + import->Name);
    // Lowercased because the names recorded in an image may differ in case from the list.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    imported.push_back(name);
  }
  ASSERT_FALSE(imported.empty());
  const char* const system[] = {"kernel32.dll", "msvcrt.dll", "ucrtbase.dll", "user32.dll",
                                "advapi32.dll", "ntdll.dll"};
  for (const std::string& name : imported) {
    // Names with the api-ms-win- prefix are Windows API set libraries and count as system ones.
    const bool isSystem = name.rfind("api-ms-win-", 0) == 0 ||
                          std::find(std::begin(system), std::end(system), name) != std::end(system);
    EXPECT_TRUE(isSystem) << "imports " << name;
  }
}

TEST_F(LoadedDll, CallsThroughOrdinalsWork) {
  using SeedFn = uint8_t (*)();
  using DrawFn = double (*)();
  // Through void(*)(), the generic function pointer type, as hosts do.
  auto seed = reinterpret_cast<SeedFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(module_, MAKEINTRESOURCEA(6))));
  // Ordinal 10 is the one the dynamic host expects at the same address as the name RanMT.
  auto draw = reinterpret_cast<DrawFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(module_, MAKEINTRESOURCEA(10))));
  ASSERT_NE(seed, nullptr);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(seed(), 1);
  // Exact equality: the first draw after seeding must match, bit for bit, the value the other
  // hosts check.
  EXPECT_EQ(draw(), std::ldexp(3499211612.0 + 0.5, -32));
}

}  // namespace
