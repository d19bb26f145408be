/*
 * Swaps entries of the global GL function table for its own while an object of the class lives,
 * and puts the real table back when it ends. Calls are passed on, so rendering still happens while
 * tests look at what was sent. The lines can be read during the recorder's life or after it;
 * building a new recorder empties them.
 */
#pragma once
// Stands in for a few entries of the GL function table: each call is recorded as one line
// ("UseProgram 3", "BlendFunc 770 1") and then forwarded to the real function.
#include "graphics/GL.h"

#include <algorithm>
#include <string>
#include <vector>

// Keep one recorder alive at a time: a second one inside the first would save the first one's
// functions as the real ones, and a forwarded call would then call itself without end.
class GLRecorder {
public:
    GLRecorder() {
        // Must come before the entries below are replaced. The whole table is copied, and entries
        // that are not replaced go on working unrecorded.
        real = gl;
        calls.clear();
        // Only lambdas without a capture convert to plain function pointers, which is why the
        // lines and the saved table are static members.
        gl.UseProgram = [](GLuint p) {
            Record("UseProgram " + std::to_string(p));
            real.UseProgram(p);
        };
        gl.BlendFunc = [](GLenum s, GLenum d) {
            Record("BlendFunc " + std::to_string(s) + " " + std::to_string(d));
            real.BlendFunc(s, d);
        };
        gl.ClearColor = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
            Record("ClearColor " + Number(r) + " " + Number(g) + " " + Number(b) + " " + Number(a));
            real.ClearColor(r, g, b, a);
        };
        // A search for "Clear" finds the ClearColor lines as well; "Clear " with its trailing
        // space finds just these.
        gl.Clear = [](GLbitfield mask) {
            Record("Clear " + std::to_string(mask));
            real.Clear(mask);
        };
        gl.BindTexture = [](GLenum target, GLuint t) {
            Record("BindTexture " + std::to_string(target) + " " + std::to_string(t));
            real.BindTexture(target, t);
        };
        gl.ActiveTexture = [](GLenum unit) {
            Record("ActiveTexture " + std::to_string(unit));
            real.ActiveTexture(unit);
        };
        gl.BindVertexArray = [](GLuint a) {
            Record("BindVertexArray " + std::to_string(a));
            real.BindVertexArray(a);
        };
        gl.BindBuffer = [](GLenum target, GLuint b) {
            Record("BindBuffer " + std::to_string(target) + " " + std::to_string(b));
            real.BindBuffer(target, b);
        };
        // The target is left out of the line, so draw and read bindings look the same.
        gl.BindFramebuffer = [](GLenum target, GLuint f) {
            Record("BindFramebuffer " + std::to_string(f));
            real.BindFramebuffer(target, f);
        };
        gl.DrawArrays = [](GLenum mode, GLint first, GLsizei count) {
            Record("DrawArrays " + std::to_string(mode) + " " + std::to_string(first) + " " +
                   std::to_string(count));
            real.DrawArrays(mode, first, count);
        };
        gl.BufferSubData = [](GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
            Record("BufferSubData " + std::to_string(target) + " " + std::to_string(offset) + " " +
                   std::to_string(size));
            real.BufferSubData(target, offset, size, data);
        };
        gl.Uniform1i = [](GLint location, GLint v) {
            Record("Uniform1i " + std::to_string(location) + " " + std::to_string(v));
            real.Uniform1i(location, v);
        };
        gl.Uniform2f = [](GLint location, GLfloat x, GLfloat y) {
            Record("Uniform2f " + std::to_string(location) + " " + Number(x) + " " + Number(y));
            real.Uniform2f(location, x, y);
        };
        gl.Uniform4f = [](GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
            Record("Uniform4f " + std::to_string(location) + " " + Number(x) + " " + Number(y) + " " +
                   Number(z) + " " + Number(w));
            real.Uniform4f(location, x, y, z, w);
        };
        // Only the location and the transpose flag are noted; the count and the matrix values are
        // not.
        gl.UniformMatrix3fv = [](GLint location, GLsizei count, GLboolean transpose, const GLfloat* m) {
            Record("UniformMatrix3fv " + std::to_string(location) + " " + std::to_string(transpose));
            real.UniformMatrix3fv(location, count, transpose, m);
        };
        gl.UniformMatrix4fv = [](GLint location, GLsizei count, GLboolean transpose, const GLfloat* m) {
            Record("UniformMatrix4fv " + std::to_string(location));
            real.UniformMatrix4fv(location, count, transpose, m);
        };
        gl.Viewport = [](GLint x, GLint y, GLsizei w, GLsizei h) {
            Record("Viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                   std::to_string(h));
            real.Viewport(x, y, w, h);
        };
    }
    // A copy would write the real table back when it ends, while the original is still meant to
    // record.
    GLRecorder(const GLRecorder&) = delete;
    GLRecorder& operator=(const GLRecorder&) = delete;
    ~GLRecorder() { gl = real; }

    // Calls whose line starts with the prefix ("" for all), in order.
    static std::vector<std::string> Calls(const std::string& prefix = "") {
        std::vector<std::string> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                     [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        return found;
    }
    // Starts a new count in the middle of a recording; the table stays replaced.
    static void Clear() { calls.clear(); }

    static inline std::vector<std::string> calls;
    static inline GLFunctions real;

private:
    static void Record(const std::string& call) { calls.push_back(call); }
    static std::string Number(float value) {
        // to_string gives six decimals, and the trailing zeros are cut: "0.500000" ends as "0.5".
        // For 100 the search stops at the dot, which is then dropped, so the number's own zeros
        // stay. Differences beyond the sixth decimal are lost.
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }
};
