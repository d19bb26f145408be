#pragma once
// PNG files written by the tests themselves.
#include <array>
#include <string>
#include <vector>

using Rgba = std::array<unsigned char, 4>;

// A width x height image, rows from the top, one colour per pixel; returns the path.
std::string WritePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels);
// One colour everywhere.
std::string WriteSolidPng(const std::string& path, int width, int height, const Rgba& color);
// Four quadrants: top-left red, top-right green, bottom-left blue, bottom-right white; flips show.
std::string WriteQuadrantPng(const std::string& path, int size);
