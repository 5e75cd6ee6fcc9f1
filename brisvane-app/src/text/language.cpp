/*
 * Keeps the interface language in one atomic shared by all threads; relaxed order suffices because
 * no other data is published through it.
 */
#include "text/language.hpp"

#include <atomic>

namespace brisvane::app::text {
namespace {

std::atomic<UiLanguage> language_in_force = UiLanguage::English;

}  // namespace

UiLanguage ui_language() {
    return language_in_force.load(std::memory_order_relaxed);
}

void set_ui_language(UiLanguage language) {
    language_in_force.store(language, std::memory_order_relaxed);
}

}  // namespace brisvane::app::text
