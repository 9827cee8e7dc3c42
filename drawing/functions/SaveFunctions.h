#pragma once
// The image saves of the language: the image of a destination written as
// a bitmap, JPEG, GIF or PNG file, or into memory for the output name
// "*EN MEMOIRE*" (the bytes are then the answer).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CXError;
class IDrawingDestination;

struct SaveAnswer {
  bool saved = false;
  // The file's bytes when saved into memory.
  std::optional<std::string> bytes;
};

// The format's options of each save; an omitted argument is std::nullopt.
SaveAnswer SaveAsBitmap(IDrawingDestination* destination, std::u16string_view name,
                        std::optional<int32_t> colours, CXError* error) noexcept;
SaveAnswer SaveAsJpeg(IDrawingDestination* destination, std::u16string_view name, int32_t quality,
                      int32_t option, CXError* error) noexcept;
SaveAnswer SaveAsGif(IDrawingDestination* destination, std::u16string_view name, int32_t colours,
                     CXError* error) noexcept;
SaveAnswer SaveAsPng(IDrawingDestination* destination, std::u16string_view name,
                     std::optional<uint32_t> transparent, CXError* error) noexcept;
