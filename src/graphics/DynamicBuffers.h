#pragma once
// The vertex array and buffer of a mesh whose vertices the drawing code writes itself.

// Creates both, binds them and sizes the buffer (dynamic draw, no data).
void CreateDynamicBuffer(unsigned& vertexArray, unsigned& buffer, int bytes);
// Unbinds the vertex array and the array buffer; the renderer's bound mesh is forgotten.
void UnbindDynamicBuffer();
// Nothing once the context is gone: its objects went with it.
void DeleteDynamicBuffer(unsigned& vertexArray, unsigned& buffer);
