#pragma once
// The LCD element model: every element of the face with its picture, place, size and flags, in
// stacking order. Switching a figure means switching its element here; whoever paints the face
// learns through the observer which rectangles changed. No toolkit lives here: a picture is an
// opaque shared handle that the display layer fills with real images.

#include "core/lcd/elements.h"

#include <array>
#include <functional>
#include <memory>

namespace mr {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// An immutable decoded picture. The display layer derives its own kind holding the pixels.
class Picture {
  public:
    virtual ~Picture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};
using PictureHandle = std::shared_ptr<const Picture>;

// How a picture sits in its element: at its own size from the top-left corner (clipped), centred
// at its own size, or scaled to the element's whole size.
enum class PictureFit { TopLeft, Center, Stretch };

struct ImageElement {
    PictureHandle picture;
    Rect rect;
    bool visible = false;
    bool transparent = false;
    PictureFit fit = PictureFit::TopLeft;
};

class LcdModel final {
  public:
    // Told the element whose look changed and the rectangle it covers (for a move, once with
    // the old rectangle and once with the new).
    using Observer = std::function<void(El element, const Rect& changed)>;

    LcdModel();

    const ImageElement& operator[](El e) const { return m_elements[index(e)]; }
    bool visible(El e) const { return m_elements[index(e)].visible; }

    // Each setter reports the rectangles whose look changed; setting the present value reports
    // nothing.
    void setVisible(El e, bool visible);
    void setPicture(El e, PictureHandle picture);
    void setRect(El e, const Rect& rect);
    void setTransparent(El e, bool transparent);
    void setFit(El e, PictureFit fit);

    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // The digit primitive: slot 1..4 shows a copy of the picture of the number picture of digit
    // 0..9, or an empty picture. The slot's visible flag is left alone.
    void showDigit(int slot, int digit);
    void blankDigit(int slot);

  private:
    void changed(El e, const ImageElement& element);

    std::array<ImageElement, kElementCount> m_elements;
    Observer m_observer;
};

}  // namespace mr
