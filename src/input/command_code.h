#pragma once

/// What the player asked for, whatever the device. One bit stands for one command, so the codes double as masks.
/// A code of 0 or less means no command.
namespace ember::CommandCode {

constexpr int kNone = -1;
constexpr int kUp = 1 << 0;
constexpr int kDown = 1 << 1;
constexpr int kLeft = 1 << 2;
constexpr int kRight = 1 << 3;
constexpr int kConfirm = 1 << 4;
constexpr int kCancel = 1 << 5;
constexpr int kThird = 1 << 6;   ///< Its meaning is the screen's own.
constexpr int kFourth = 1 << 7;  ///< Its meaning is the screen's own.
constexpr int kNextPage = 1 << 8;
constexpr int kPreviousPage = 1 << 9;
constexpr int kStart = 1 << 10;
constexpr int kSelect = 1 << 11;

constexpr int kDirections = kUp | kDown | kLeft | kRight;

}  // namespace ember::CommandCode
