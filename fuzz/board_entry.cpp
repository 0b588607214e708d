// One saved board entry as the store may hold it: any text either reads as a cell of the grid and a
// non-empty name, which writes back to the same entry, or is refused with a reason.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/profile/User.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string fault;
    auto entry = game::User::Data::FromJson(text, &fault);
    if (!entry) {
        if (fault.empty()) {
            abort();
        }
        return 0;
    }
    if (entry->sell < 0 || entry->sell >= game::User::SellCount || entry->name.empty()) {
        abort();
    }
    auto again = game::User::Data::FromJson(entry->ToJson());
    if (!again || again->sell != entry->sell || again->name != entry->name) {
        abort();
    }
    return 0;
}
