// LoadLibraryA and friends. A module is one of three kinds: the program itself, a system
// library provided in code (registered by the room that implements it), or a PE file of the
// machine, loaded only for its resources.
#include "platform/resources/modules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "platform/kernel/system_libraries.h"
#include "platform/machine/machine.h"
#include "platform/resources/win_resources.h"

namespace platform::resources {

namespace {

// One loaded module. key is LibraryKey's name for System modules and the lower-cased full path for
// PE files. exports and present are copies taken from the registration at load time, while image
// and resources are filled only for PE files.
struct Module {
    enum class Kind { Program, System, PeFile } kind = Kind::PeFile;
    std::string key; // lower-case name or path
    // Each LoadLibraryA that finds the module again adds one, and FreeLibrary removes the module
    // when the count reaches zero.
    int references = 1;
    std::vector<SystemExport> exports;
    bool (*present)() = nullptr;
    std::vector<std::uint8_t> image;
    std::vector<PeResource> resources;
};

// A registration, keyed in Modules by LibraryKey of its name.
struct SystemLibrary {
    std::vector<SystemExport> exports;
    bool (*present)() = nullptr;
};

// A missing predicate means present.
bool Present(bool (*present)()) { return !present || present(); }

// Process-wide state, reached only through M() and created on first use.
struct Modules {
    std::map<win::HMODULE, std::unique_ptr<Module>> loaded;
    std::map<std::string, SystemLibrary> systemLibraries;
    // Each Add takes this value and steps it by 0x10000, so handles are not reused after
    // FreeLibrary.
    std::uintptr_t nextHandle = 0x10000000;
};

Modules& M() {
    static Modules m;
    return m;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "C:\WINDOWS\system32\PSAPI.DLL" -> "psapi.dll"; "kernel32" -> "kernel32.dll".
std::string LibraryKey(const std::string& name) {
    // Keeps the part after the last slash or backslash, or the whole name when there is none.
    std::string base = name.substr(name.find_last_of("\\/") == std::string::npos ? 0 : name.find_last_of("\\/") + 1);
    base = Lower(base);
    // Only a name with no dot at all gets .dll, so my.lib stays as it is.
    if (base.find('.') == std::string::npos) base += ".dll";
    return base;
}

win::HMODULE Add(std::unique_ptr<Module> m) {
    auto h = reinterpret_cast<win::HMODULE>(M().nextHandle);
    M().nextHandle += 0x10000;
    M().loaded.emplace(h, std::move(m));
    return h;
}

Module* Find(win::HMODULE h) {
    auto it = M().loaded.find(h);
    return it == M().loaded.end() ? nullptr : it->second.get();
}

// Maps a Windows path to a host file through the current machine and reads it whole. Gives nullopt
// when there is no machine, when the path has no host file, or when the file cannot be opened.
std::optional<std::vector<std::uint8_t>> ReadMachineFile(const std::string& winPath) {
    Machine* machine = CurrentMachineOrNull();
    if (!machine) return std::nullopt;
    auto host = machine->HostPath(winPath);
    if (!host) return std::nullopt;
    std::ifstream in(*host, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

void RegisterSystemLibrary(const char* name, std::vector<SystemExport> exports, bool (*present)()) {
    // Registering the same name again, in any case or without .dll, replaces the entry; modules
    // already loaded keep the exports they copied.
    M().systemLibraries[LibraryKey(name)] = SystemLibrary{std::move(exports), present};
}

bool SystemLibraryRegistered(const char* name) { return M().systemLibraries.count(LibraryKey(name)) > 0; }

win::HMODULE ProgramModule() {
    // Where a Windows program's image usually sits; never handed to another module.
    return reinterpret_cast<win::HMODULE>(static_cast<std::uintptr_t>(0x00400000));
}

// The pointer stays valid until FreeLibrary drops the module's last reference.
const std::vector<PeResource>* PeModuleResources(win::HMODULE module) {
    Module* m = Find(module);
    return m && m->kind == Module::Kind::PeFile ? &m->resources : nullptr;
}

const std::vector<std::uint8_t>* PeModuleImage(win::HMODULE module) {
    Module* m = Find(module);
    return m && m->kind == Module::Kind::PeFile ? &m->image : nullptr;
}

} // namespace platform::resources

namespace win {

using namespace platform::resources;

HMODULE LoadLibraryA(LPCSTR fileName) {
    // Null and empty names fail before any lookup.
    if (!fileName || !*fileName) return nullptr;
    const std::string name = fileName;
    const std::string libKey = LibraryKey(name);
    // Any slash or backslash makes the name a file path and skips the system libraries entirely.
    const bool hasPath = name.find_first_of("\\/") != std::string::npos;
    platform::RegisterKernelLibraries();
    // A system library answers to its name; a path names a file of the machine.
    if (!hasPath) {
        auto sys = M().systemLibraries.find(libKey);
        // A library the machine's Windows lacks is not found, even if it was loaded before
        // on another machine.
        if (sys != M().systemLibraries.end() && !Present(sys->second.present)) return nullptr;
        // A System module already loaded under this name is shared, not loaded again.
        for (auto& [h, m] : M().loaded) {
            if (m->kind == Module::Kind::System && m->key == libKey) {
                ++m->references;
                return h;
            }
        }
        if (sys != M().systemLibraries.end()) {
            auto m = std::make_unique<Module>();
            m->kind = Module::Kind::System;
            m->key = libKey;
            m->exports = sys->second.exports;
            m->present = sys->second.present;
            return Add(std::move(m));
        }
    }
    // PE modules are shared only when the lower-cased names match exactly, so C:\A.DLL and
    // c:\a.dll share one module but foo and foo.dll do not.
    const std::string pathKey = Lower(name);
    for (auto& [h, m] : M().loaded) {
        if (m->kind == Module::Kind::PeFile && m->key == pathKey) {
            ++m->references;
            return h;
        }
    }
    auto image = ReadMachineFile(name);
    if (!image) return nullptr;
    auto resources = ReadPeResources(*image);
    if (!resources) return nullptr; // not a PE file: ERROR_BAD_EXE_FORMAT on Windows
    auto m = std::make_unique<Module>();
    m->kind = Module::Kind::PeFile;
    m->key = pathKey;
    m->image = std::move(*image);
    m->resources = std::move(*resources);
    return Add(std::move(m));
}

// Unknown handles, including ProgramModule's, give FALSE.
BOOL FreeLibrary(HMODULE module) {
    auto it = M().loaded.find(module);
    if (it == M().loaded.end()) return FALSE;
    if (--it->second->references <= 0) M().loaded.erase(it);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    Module* m = Find(module);
    // Ordinals are not looked up. PE-file modules have no exports, so every name fails for them.
    if (!m || !procName || IS_INTRESOURCE(procName)) return nullptr;
    if (!Present(m->present)) return nullptr;
    // Names compare case-sensitively. The first matching export decides, and if that export is not
    // present the lookup fails rather than continuing.
    for (const SystemExport& e : m->exports) {
        if (std::string(e.name) == procName) return Present(e.present) ? e.proc : nullptr;
    }
    return nullptr;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    // Null gives the program's own handle, which is not among the loaded modules.
    if (!moduleName) return ProgramModule();
    const std::string key = LibraryKey(moduleName);
    for (auto& [h, m] : M().loaded) {
        // For a PE file, LibraryKey of its path key is its base name, so a module loaded from
        // C:\dir\Foo.dll answers to foo. The reference count is left unchanged, and presence is
        // not asked.
        if (m->key == key || LibraryKey(m->key) == key) return h;
    }
    return nullptr;
}

} // namespace win
