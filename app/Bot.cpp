#include "app/Bot.h"

#include <vector>

namespace pa::app {

namespace {
std::vector<std::pair<std::string, BotFactory>>& Factories() {
    static std::vector<std::pair<std::string, BotFactory>> factories;
    return factories;
}
} // namespace

void RegisterBot(const std::string& prefix, BotFactory factory) {
    Factories().emplace_back(prefix, std::move(factory));
}

std::unique_ptr<Bot> MakeBot(const std::string& id) {
    // The longest matching prefix wins, so a build can have a bot of its own.
    const std::pair<std::string, BotFactory>* best = nullptr;
    for (const auto& f : Factories()) {
        if (id.rfind(f.first, 0) == 0 && (!best || f.first.size() > best->first.size())) best = &f;
    }
    return best ? best->second() : nullptr;
}

} // namespace pa::app
