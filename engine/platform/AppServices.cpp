#include "engine/platform/AppServices.h"

namespace engine {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::available:
            return "available";
        case DependencyStatus::unavailable_disabled:
            return "unavailable_disabled";
        case DependencyStatus::unavailable_invalid:
            return "unavailable_invalid";
        case DependencyStatus::unavailable_missing:
            return "unavailable_missing";
        case DependencyStatus::unavailable_permission:
            return "unavailable_permission";
        case DependencyStatus::unavailable_updateable:
            return "unavailable_updateable";
        case DependencyStatus::unavailable_updating:
            return "unavailable_updating";
        case DependencyStatus::unavailable_other:
            return "unavailable_other";
    }
    return "unavailable_other";
}

void BuiltInAppServices::CheckAndFixDependenciesAsync(Answer answer) {
    if (answer) waiting.push_back(std::move(answer));
}

void BuiltInAppServices::Update() {
    // Answers given now may ask again; those wait for the next frame.
    std::vector<Answer> answers = std::move(waiting);
    waiting.clear();
    for (Answer& answer : answers) {
        checked = true;
        answer(DependencyStatus::available);
    }
}

}  // namespace engine
