#pragma once

namespace game {

// A shop window the window manager switches to and from (the vehicle shop, the outfit shop). The
// shop's behaviour implements it on the window's root object.
class IShopWindow {
public:
    virtual ~IShopWindow() = default;
    virtual void OnWindowOpen() = 0;
    virtual void OnWindowClose() = 0;
    virtual void ShowMoneyText() = 0;
    // The window's own show and hide: in 0.2 s, out 0.3 s, leaving its exceptions alone.
    virtual void FadeAlpha(bool inOrOut) = 0;
};

}  // namespace game
