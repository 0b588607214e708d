/*
 * Gives the consent texts; LocalAds writes them to its consent file and matches "accepted" and
 * "denied" on reading.
 */
#include "engine/platform/sdk/IAds.h"

namespace engine {

std::string_view ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Undefined:
            return "undefined";
        case ConsentStatus::Accepted:
            return "accepted";
        case ConsentStatus::Denied:
            return "denied";
    }
    return "undefined";
}

}  // namespace engine
