#pragma once
// The role of every screen controller: a plain object that holds one screen's logic, owns its view
// and is found through Menu. What showing and hiding involve is each screen's own business.
namespace Velqor {

class IController {
public:
    virtual ~IController() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace Velqor
