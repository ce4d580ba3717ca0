VELTA VIDEO MODE 1
type 6
width 640
height 200
colours 2
palette 000000 FFFFFF
