// TLVECITY: the city rules screen. It pages through the 250 cities of the city file, finds a
// city by the first letter of its name, edits its name, offset, observance and rule, and writes
// the whole file on F7.
#pragma once

#include <array>
#include <cstdint>

#include "editors/rule_fields.h"
#include "rules/city_file.h"
#include "rules/install_paths.h"
#include "screen/screen_image.h"
#include "screen/service.h"

namespace editors {

class TlvECity {
  public:
    explicit TlvECity(screen::ScreenService& service) : service_(service) {}

    void TLVECITY(screen::ScreenImage& map, const rules::InstallPaths& paths);

    const rules::CityTable& table() const { return cities_.table; }

  private:
    void load(int city);
    void store(int city);
    void chooseCity(screen::ControlBlock& block, int key, std::uint8_t selection);
    void bindName(screen::ControlBlock& block, bool editing);

    screen::ScreenService& service_;
    rules::CityFileCopy cities_;  // binary zeros until the first read
    int current_ = 1;
    // The work rule: the shown city in the forms its fields need.
    std::array<std::uint8_t, 20> name_{};
    std::array<std::uint8_t, 8> observeText_{};
    int observe_ = 2;                       // 1 observes, 2 does not
    std::array<std::uint8_t, 3> offset_{};  // packed, hundredths of an hour
    RuleWords words_{};
    RuleFields fields_;
    std::array<std::uint8_t, 80> help_{};
    screen::PictureBlock pictures_;
};

}  // namespace editors
