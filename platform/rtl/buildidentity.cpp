// The identity note ("GNU", type 3) among the main program's loaded notes.
#include "platform/rtl/buildidentity.h"

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kIdentityNote = 3;  // NT_GNU_BUILD_ID

// Rounds up to the 4-byte alignment notes keep between fields: a name of 4 bytes stays 4, one of 5
// takes 8.
std::size_t Aligned(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// The identity among the notes at `notes`, `size` bytes long.
std::string IdentityIn(const unsigned char* notes, std::size_t size) {
    // Each pass reads one header, then moves past its name and description, each padded to 4
    // bytes.
    for (std::size_t at = 0; size - at >= sizeof(ElfW(Nhdr));) {
        ElfW(Nhdr) header;
        std::memcpy(&header, notes + at, sizeof header);
        const std::size_t name = at + sizeof header, description = name + Aligned(header.n_namesz);
        // A name or description running past the notes' end ends the search with nothing found.
        if (description > size || header.n_descsz > size - description) return {};
        // The name's 4 bytes are "GNU" and its terminating zero, so any other name, or a longer
        // one starting with those letters, is passed over.
        if (header.n_type == kIdentityNote && header.n_namesz == 4 && std::memcmp(notes + name, "GNU", 4) == 0) {
            std::string hex;
            for (std::size_t i = 0; i < header.n_descsz; ++i) {
                char digits[3];
                // Two lowercase digits per byte, so a 20-byte identity gives 40 characters; the
                // buffer holds the two digits and snprintf's terminator.
                std::snprintf(digits, sizeof digits, "%02x", notes[description + i]);
                hex += digits;
            }
            return hex;
        }
        at = description + Aligned(header.n_descsz);
    }
    return {};
}

}  // namespace

std::string ProgramBuildIdentity() {
    // Worked out once, on the first call; every later call returns the same string, which stays
    // empty when none was found.
    static const std::string identity = [] {
        std::string found;
        // The main program comes first among the loaded objects.
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* result) {
                auto& identity = *static_cast<std::string*>(result);
                for (ElfW(Half) i = 0; i < info->dlpi_phnum && identity.empty(); ++i) {
                    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                    if (segment.p_type != PT_NOTE) continue;
                    // A segment's address in memory is the object's load address plus the
                    // segment's own address; the loop stops at the first segment that yields an
                    // identity.
                    identity = IdentityIn(reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr),
                                          segment.p_memsz);
                }
                // A nonzero return stops dl_iterate_phdr after the first object, so only the main
                // program's notes are searched.
                return 1;
            },
            &found);
        return found;
    }();
    return identity;
}
