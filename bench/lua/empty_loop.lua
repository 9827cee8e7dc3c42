-- An empty counted loop of 10^8 passes.
for i = 1, 100000000 do end
